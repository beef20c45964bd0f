#pragma once
// What the gas path panel works on. The zone dialog opened from one of its
// zone boxes takes the panel's mode over, so both read these numbers.

enum PanelMode : int {
  kPanelManual = 0,    // the live states; every change is sent at once
  kPanelNewStep = 1,   // a new step of a user-programmed experiment; nothing is sent
  kPanelViewStep = 2,  // a stored step, shown; "确定" stores nothing
};
