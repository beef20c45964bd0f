#pragma once
// Switches everything off: heating program, valve outputs, detector, six-port
// valves, flows and the furnace's lift. Zones, cold trap and timers are left
// alone. The commanded gas-path state then says so: outputs, six-port valves
// and detector off, every channel at flow 0. Every frame is followed by a
// 100 ms pause, so this takes 1.5 to 1.9 s on the main thread.

class CKIVDoc;
class CommandSender;
class Pause;

void AllOff(CKIVDoc& doc, CommandSender& commands, Pause& pause);
