#pragma once

// The login layer, as its update step sees it: once the resources are
// current (or there is nothing to fetch) the login controls are built.
class LoginUpdateListener {
public:
    virtual ~LoginUpdateListener() = default;
    virtual void initLogin() = 0;
};
