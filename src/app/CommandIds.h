#pragma once
// Command identifiers of the menus and the toolbar, and their string-table
// entries: the status-bar prompt, a newline, and the tooltip.

#include <QKeySequence>
#include <QString>

namespace cmd {
inline constexpr int kZoomOut = 32771;
inline constexpr int kZoomIn = 32772;
inline constexpr int kGasPath = 32773;
inline constexpr int kHZoomIn = 32774;
inline constexpr int kHZoomOut = 32775;
inline constexpr int kVZoomOut = 32776;
inline constexpr int kVZoomIn = 32777;
inline constexpr int kZero = 32778;
inline constexpr int kReport = 32780;
inline constexpr int kCutPeak = 32782;
inline constexpr int kHeating = 32785;
inline constexpr int kDelete = 32786;
inline constexpr int kRestore = 32788;
inline constexpr int kRuler = 32792;
inline constexpr int kStop = 32799;
inline constexpr int kFlip = 32800;
inline constexpr int kDenoise = 32802;
inline constexpr int kSaveData = 32803;
inline constexpr int kTempLine = 32805;
inline constexpr int kConcPercent = 32813;
inline constexpr int kVoltage = 32815;
inline constexpr int kConcPpm = 32817;
inline constexpr int kConcMgM3 = 32819;
inline constexpr int kSettings = 32824;
inline constexpr int kUserProgram = 32826;
inline constexpr int kShow = 32836;
inline constexpr int kExpInfo = 32840;
inline constexpr int kControl = 32843;
inline constexpr int kDatabase = 32850;
inline constexpr int kOpen = 57601;
inline constexpr int kClose = 57602;
inline constexpr int kAbout = 57664;
inline constexpr int kUserGuide = 57670;  // F1
inline constexpr int kExit = 57665;
inline constexpr int kStatusBar = 59393;
inline constexpr int kToolbar = 59392;
inline constexpr int kLookFirst = 205;
inline constexpr int kLookLast = 219;
inline constexpr int kSeparator = 0;
}  // namespace cmd

// The whole string-table entry of a command ("prompt\ntooltip"); empty for an
// unknown id.
QString CommandString(int id);
QString CommandPrompt(int id);
QString CommandTooltip(int id);
// The accelerator of a command (Ctrl+O, Ctrl+S); empty for most.
QKeySequence CommandShortcut(int id);
