#pragma once

// The 5-byte result reply lives with the other fixed-size replies.
#include "net/MSG_RAW_RESPONSE.h"
