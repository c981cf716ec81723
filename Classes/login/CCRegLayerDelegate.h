#pragma once

// What the account dialog asks of the screen that opened it: to end the
// partner login (its "注销登录" button). The login layer implements it, so the
// dialog never needs to know what its parent is.
class CCRegLayerDelegate {
public:
    virtual ~CCRegLayerDelegate() = default;
    virtual void doLogout() = 0;
};
