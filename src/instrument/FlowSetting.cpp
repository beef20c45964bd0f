/*
 * Checks a gas choice, derives its label and writes it into a gas entry, for a program step or for
 * the manual panel. A step is only stored in the document; a panel setting is built on a copy of
 * the commanded gas path, sent, and then applied. The choice must have passed FlowChoiceRefusal
 * beforehand, because storing does not repeat the check of shares and flow.
 */
#include "FlowSetting.h"

#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "CommandLimits.h"
#include "CommandSender.h"
#include "GasList.h"

bool GasRatioValid(std::int32_t ratioA, std::int32_t ratioB) {
  // The range tests come first and short-circuit, so the sum is formed only from shares within
  // 0..100 and cannot overflow. 120 and -20 add up to 100 but are refused.
  auto inRange = [](std::int32_t r) { return r >= 0 && r <= kFullShare; };
  return inRange(ratioA) && inRange(ratioB) && ratioA + ratioB == kFullShare;
}

QString FlowChoiceRefusal(const FlowChoice& choice) {
  if (!GasRatioValid(choice.ratioA, choice.ratioB)) return GasRatioError();
  if (!WithinLimit(LimitId::Flow, choice.flow)) return FlowInvalid();
  return {};
}

GasLabel GasLabelFor(const FlowChoice& choice) {
  // The label is stored: the list text, whatever the language shown.
  if (choice.ratioA == 0) return {GasListText(choice.gasBSelection), GasCode(choice.gasBSelection)};
  if (choice.ratioA == kFullShare)
    return {GasListText(choice.gasASelection), GasCode(choice.gasASelection)};
  return {kMixtureName, 0};
}

void StoreFlowChoice(GasEntry& entry, const FlowChoice& choice, bool withGasTexts) {
  const GasLabel label = GasLabelFor(choice);
  entry.flow = choice.flow;
  // An index outside the list becomes nitrogen here. The codes and texts below are read from the
  // corrected selections, so that they always agree with them.
  entry.gasASelection = ValidGasIndex(choice.gasASelection);
  entry.gasBSelection = ValidGasIndex(choice.gasBSelection);
  entry.gasA = GasCode(entry.gasASelection);
  entry.gasB = GasCode(entry.gasBSelection);
  entry.ratioA = choice.ratioA;
  entry.ratioB = choice.ratioB;
  entry.legacyGasCode = label.legacyGasCode;
  entry.gasName = QStringLiteral("[") + label.name + QStringLiteral("]");
  entry.digital = 1;
  if (withGasTexts) {
    entry.gasAText = GasListText(entry.gasASelection);
    entry.gasBText = GasListText(entry.gasBSelection);
  }
}

QString ShownGasLabel(const QString& stored) {
  const bool bracketed = stored.startsWith(QLatin1Char('[')) && stored.endsWith(QLatin1Char(']'));
  const QString inner = bracketed ? stored.mid(1, stored.size() - 2) : stored;
  // Only the inner text is looked up, as the list holds names without brackets; the brackets are
  // put back around the translation.
  const QString shown = inner == kMixtureName ? ShownMixtureName() : ShownGasListText(inner);
  return bracketed ? QLatin1Char('[') + shown + QLatin1Char(']') : shown;
}

void SetFlow(CKIVDoc& doc, CommandSender& commands, FlowTarget target, int channel,
             const FlowChoice& choice) {
  if (channel < 1 || channel > kGasChannelCount) return;
  if (target == FlowTarget::Step) {
    StoreFlowChoice(doc.m_stepGas[channel - 1], choice, true);
    return;
  }
  // Sent even when nothing changed: the operator repeats a setting that the
  // flow module may have missed.
  GasPathStep next = CommandedGasPath(doc);
  // A reference into the copy: only this channel changes, and the other channels go into
  // ApplyGasPathStep as they were commanded.
  GasEntry& entry = next.gas[channel - 1];
  StoreFlowChoice(entry, choice, false);
  SendFlow(commands, channel, entry);
  ApplyGasPathStep(doc, next);
}
