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
// The result texts of the career player's creation, rename, position and
// face changes and of the team rename, in blocks: a reply shows the entry
// at the start of its block plus its status (the team rename: 0-7 for
// statuses 1-8; creation from 8, rename from 15, position from 22, face
// from 42).
constexpr int kResultTextCount = 46;
extern const char* const arrResultText[kResultTextCount];

// The two server hosts: configuration, never built in. They are read from
// the settings "GATE_HOST" and "CROSS_HOST" (empty until configured).
// GATE_HOST: the gate server (server list and account requests, port 5577).
// CROSS_HOST: the cross-server host (another server's club on port 5577,
// the national career statistics on port 5599).
std::string GATE_HOST();
std::string CROSS_HOST();
// Their ports, settings beside them so that servers on free ports can stand
// in: "GATE_PORT" (the gate, and the cross-server host's club requests;
// 5577 unless set) and "CROSS_PORT" (the cross-server host's national
// career statistics; 5599 unless set). A value outside 1-65535 counts as unset.
int GATE_PORT();
int CROSS_PORT();
// The resource updater's hosts, beside them and configured the same way:
// full base URLs (scheme, host, port) from the settings "VERSION_HOST" (the
// version endpoint) and "UPDATE_HOST" (the update list and its files); the
// updater appends its paths. Empty until configured: the update step is
// then skipped.
std::string VERSION_HOST();
std::string UPDATE_HOST();
// The updater's transfers: seconds to connect ("UPDATE_CONNECT_TIMEOUT") and
// seconds without a byte before a transfer is given up
// ("UPDATE_STALL_TIMEOUT"), both 15 unless set; "UPDATE_CA_FILE", a PEM file
// of trusted authorities for https hosts (empty: the system's).
unsigned UPDATE_CONNECT_TIMEOUT();
unsigned UPDATE_STALL_TIMEOUT();
std::string UPDATE_CA_FILE();
// Hands the host and port settings to the network client; the launch step calls it.
void applyHostSettings();

// Default arguments.
constexpr engine::Vec2 kPointZero{0, 0};
constexpr engine::Size kSizeZero{0, 0};
constexpr engine::Rect kRectZero{0, 0, 0, 0};
