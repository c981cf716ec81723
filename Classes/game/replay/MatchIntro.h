#pragma once

#include <memory>

#include "net/records/MSG_HEAD.h"

namespace engine {
class Node;
}

// What a match scene needs of the pre-match screen that opened it (the
// scene's sender): the report the intro was built from, the intro's own
// node, which the scene keeps on screen over the court, and its opening.
class MatchIntro {
public:
    virtual ~MatchIntro() = default;

    // Hands the report over to the match scene, once. An intro built from a
    // record still on the reply queue takes exactly that record off the
    // queue here; one that was handed its report passes it on. Null when
    // there is none (any more).
    virtual std::unique_ptr<MSG_HEAD> takeReport() = 0;
    // The intro's node, moved by the scene onto its own layer.
    virtual engine::Node* introNode() = 0;
    // The curtain opening once the match scene is on stage.
    virtual void doOpen() = 0;
};
