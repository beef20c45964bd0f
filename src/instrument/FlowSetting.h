#pragma once
// Setting a flow channel: the checks of a chosen gas or mixture, the label
// and single-gas code it gets, and the procedure that stores it in a gas
// entry and, for the manual panel, commands the flow module.

#include <QCoreApplication>
#include <QString>
#include <cstdint>

#include "GasEntry.h"

class CKIVDoc;
class CommandSender;

inline QString GasRatioError() {
  return QCoreApplication::translate("FlowSetting", "气体比例错误！");
}
inline QString FlowInvalid() {
  return QCoreApplication::translate("FlowSetting", "流量 无效！");
}
// The label of a mixture as gas entries store it (compared and written to
// templates, so never translated).
inline const QString kMixtureName = QStringLiteral("混合");
// The same in the user's language.
inline QString ShownMixtureName() {
  return QCoreApplication::translate("FlowSetting", "混合");
}

// What the flow dialog reads from its controls.
struct FlowChoice {
  std::int32_t gasASelection = kNitrogenListIndex;  // gas list indexes
  std::int32_t ratioA = kFullShare;                 // percent
  std::int32_t gasBSelection = kNitrogenListIndex;
  std::int32_t ratioB = 0;
  std::int32_t flow = 0;  // ml/min
};

// Each share within 0..100 and both together 100.
bool GasRatioValid(std::int32_t ratioA, std::int32_t ratioB);

// The notice that refuses a choice, or an empty text for a valid one: the
// shares first, then the flow.
QString FlowChoiceRefusal(const FlowChoice& choice);

struct GasLabel {
  QString name;  // without the brackets
  std::int32_t legacyGasCode = 0;
};

// A single gas is named by its list text and keeps its code; a mixture is
// "混合" with code 0.
GasLabel GasLabelFor(const FlowChoice& choice);

// Stores a valid choice: codes, selections, shares, flow, single-gas code,
// the label "[" + name + "]" and digital = 1; withGasTexts also keeps the
// list texts of both gases (as steps of a program do).
void StoreFlowChoice(GasEntry& entry, const FlowChoice& choice, bool withGasTexts);

// A stored gas label ("[氢气]", "[混合]") or list text ("氢气") as it is shown
// in the user's language; a text that names no gas of the list stays as it is.
QString ShownGasLabel(const QString& stored);

// Who the flow dialog works for.
enum class FlowTarget {
  Panel,  // the manual panel: m_panelGas, and the flow module is told
  Step,   // the step being edited: m_stepGas, nothing is sent
};

// The flow setting procedure for channel 1..3 with a valid choice: stores it
// in the channel's entry and, for the panel, sends SetFlow, or FlowOff when
// the flow is 0.
void SetFlow(CKIVDoc& doc, CommandSender& commands, FlowTarget target, int channel,
             const FlowChoice& choice);
