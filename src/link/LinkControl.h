#pragma once
// What the main frame needs of the link: the upkeep on each main tick, whether
// the instrument is alive, and the goodbye at exit. The real Link implements
// it; window tests use a scripted stand-in.

class CaptionTarget;

class LinkControl {
 public:
  virtual ~LinkControl() = default;
  virtual void ConnectionTick(CaptionTarget& frame) = 0;
  // True while the instrument has sent something within the last 15 ticks.
  virtual bool InstrumentAlive() const = 0;
  // True while the flow module has a connection; stand-ins without one say
  // true, so that what waits for it is not held up.
  virtual bool FlowModuleConnected() const { return true; }
  virtual void CloseLinks() = 0;
};
