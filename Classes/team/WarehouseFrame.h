#pragma once

namespace engine {
class Node;
}

// What the card warehouse asks of the line-up frame that shows it.
class WarehouseFrame {
public:
    virtual ~WarehouseFrame() = default;
    // The card list changed: the kept editor goes (its dictionaries point
    // into the old list) and "阵容" builds a fresh one from the new list.
    virtual void dropEditor() = 0;
    // A leave-save was accepted while the warehouse showed: the editor takes
    // its positions as saved and the frame re-reads the line-up list (11001).
    // False (nothing sent) when the frame keeps no editor.
    virtual bool takeSavedLineup() = 0;
    // Where the frame's wait layer stands (the save and the re-read).
    virtual engine::Node* frameNode() = 0;
};
