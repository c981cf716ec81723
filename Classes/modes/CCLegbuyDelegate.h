#pragma once

// What the league's quantity dialog reports: the count the user confirmed.
class CCLegbuyDelegate {
public:
    virtual ~CCLegbuyDelegate() = default;
    virtual void delegateDoBuy(int /*count*/) {}
};
