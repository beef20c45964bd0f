/*
 * Looks up names, codes and formulas in the gas list by index. Every lookup by a caller's index
 * goes through ValidGasIndex, so a bad index yields nitrogen instead of reading past the array.
 * Stored text and shown text are kept apart: GasListText gives the untranslated form and GasName
 * the translated one.
 */
#include "GasList.h"

#include <QByteArray>

#include "CommandLimits.h"

namespace {
// A code the flow module does not know would have every frame of that gas
// refused on its way out.
constexpr bool EveryGasCodeWithinLimits() {
  for (const GasInfo& gas : kGasList)
    if (gas.code < LimitMin(LimitId::GasCode) || gas.code > LimitMax(LimitId::GasCode))
      return false;
  return true;
}
// Checked at compile time: a gas added with a code outside the limits stops the build.
static_assert(EveryGasCodeWithinLimits());
}  // namespace

std::int32_t ValidGasIndex(std::int32_t index) {
  return index >= 0 && index < kGasListSize ? index : kNitrogenListIndex;
}

QString GasName(std::int32_t index) {
  const std::string_view name = kGasList[ValidGasIndex(index)].name;
  // translate needs a zero-terminated string, which a string_view does not promise; the QByteArray
  // copy supplies the terminator and lives until the call returns.
  return QCoreApplication::translate("GasList", QByteArray(name.data(), name.size()).constData());
}

QString GasListText(std::int32_t index) {
  const std::string_view name = kGasList[ValidGasIndex(index)].name;
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString ShownGasListText(const QString& stored) {
  for (std::int32_t i = 0; i < kGasListSize; ++i)
    if (stored == GasListText(i)) return GasName(i);
  return stored;
}

std::int32_t GasCode(std::int32_t index) {
  return kGasList[ValidGasIndex(index)].code;
}

void FillGasFormulas(CKIVDoc& doc) {
  for (int i = 0; i < kGasListSize; ++i) {
    const std::string_view formula = kGasList[i].formula;
    doc.m_gasFormula[i] =
        QString::fromLatin1(formula.data(), static_cast<qsizetype>(formula.size()));
  }
}
