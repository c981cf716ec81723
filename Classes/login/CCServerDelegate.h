#pragma once

// What the server dialog tells its opener: the index of the chosen entry in
// the server list the dialog was built from.
class CCServerDelegate {
public:
    virtual ~CCServerDelegate() = default;
    virtual void doChoseServer(int index) = 0;
};
