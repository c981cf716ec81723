#pragma once

// What the diamond recharge panel may ask of the screen that opened it: when
// it closes, the opener shows the balances of the role record again. The home
// hub implements it, so the panel never takes its parent for a hub.
class RechargeOpener {
public:
    virtual ~RechargeOpener() = default;
    virtual void updateMoney() = 0;
};
