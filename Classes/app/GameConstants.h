#pragma once

#include <string>

#include "base/Types.h"

// Display names and colours every screen shares, and the two server host
// settings. One definition (GameConstants.cpp) serves the whole game; the
// tables are read-only and callers index them inside their ranges.

// Grade (0-4) or colour code (5-11) labels.
extern const char* const arrCardColorName[12];
// Match stages 0-9.
extern const char* const arrMatchStageName[10];
// Court positions 0-4 (position 1 is index 0).
extern const char* const arrPosName[5];
// League tiers 0-3 (tier 1 is index 0).
extern const char* const arrLeagueName[4];
// Squad roles 0-3.
extern const char* const arrSquadRoleName[4];
// Quality 0-6 (grey to red; colour grade 1 is index 0).
extern const char* const arrQualityName[7];
// Text colour and dark (stroke) colour of each quality 0-6.
extern const engine::Rgb arrQualityRGB[7];
extern const engine::Rgb arrQualityDarkRGB[7];

// The two server hosts: configuration, never built in. They are read from
// the settings "GATE_HOST" and "CROSS_HOST" (empty until configured).
// GATE_HOST: the gate server (server list and account requests, port 5577).
// CROSS_HOST: the cross-server host (another server's club on port 5577,
// the national career statistics on port 5599).
std::string GATE_HOST();
std::string CROSS_HOST();
// Hands both settings to the network client; the launch step calls it.
void applyHostSettings();

// Default arguments.
constexpr engine::Vec2 kPointZero{0, 0};
constexpr engine::Size kSizeZero{0, 0};
constexpr engine::Rect kRectZero{0, 0, 0, 0};
