#pragma once

// What the diamond recharge panel may ask of the screen that opened it: when
// it closes, the opener shows the balances of the role record again. The home
// hub implements it, so the panel never takes its parent for a hub.
class RechargeOpener {
public:
    virtual ~RechargeOpener() = default;
    virtual void updateMoney() = 0;
    // Who opened the panel, as the panel records it (1 the home hub).
    virtual int openerKind() const { return 1; }
};
