#pragma once

// Every action in one include.
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "actions/PercentageTarget.h"
