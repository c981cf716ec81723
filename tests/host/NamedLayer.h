#pragma once

#include "node/Layer.h"

namespace hosttest {

// A layer that the dump and the scene lines name as given.
class NamedLayer : public engine::Layer {
public:
    static NamedLayer* create(const char* name) {
        NamedLayer* layer = engine::createAutoreleased<NamedLayer>();
        if (layer != nullptr) layer->name_ = name;
        return layer;
    }
    const char* describe() const override { return name_; }

private:
    const char* name_ = "";
};

}  // namespace hosttest
