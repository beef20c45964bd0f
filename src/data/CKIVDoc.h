#pragma once
// The live document: what was last commanded to the instrument, the gas-path
// configuration, the settings of manual and user-programmed operation, the run
// state, the recorded curves, results and the schematic images. Dialogs, step
// machines, timers and views read and write the fields directly.
//
// Threads: main thread only; the receive threads never touch a document.
// Ownership: the application creates the documents at start-up and keeps them
// until exit. A document is never copied: some fields below are views into
// the gas-path records and must keep referring to this document's records.

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "GasEntry.h"
#include "GasPathStep.h"
#include "InstrumentFigures.h"
#include "RunProgram.h"
#include "SignalUnits.h"
#include "StepRecords.h"

inline constexpr int kGasListSize = 21;
inline constexpr int kValveSlotCount = 13;  // entries of m_valveOn
// Slots of m_valveOn that mirror the six-port valves and the detector.
inline constexpr int kSixPort1ValveSlot = 10;
inline constexpr int kSixPort0ValveSlot = 11;
inline constexpr int kDetectorValveSlot = 12;
// How the panel and the step machines reach the m_valveOn slots of the
// six-port valves and the detector, and the panel its picture positions.
inline constexpr std::array<std::int32_t, kValveSlotCount> kValveIndexAssignments{
    6, 7, 11, 10, 18, 19, 0, 7, 11, 10, 18, 19, 12};
inline constexpr int kImageSlotCount = 34;    // icons and backgrounds
inline constexpr int kPathSegmentCount = 41;  // gas-path segments P1..P41

// Values of the settings file that no operation of the program uses. They
// are held so that writing the file gives back what was read.
inline constexpr int kReservedGeneralCount = 4;
inline constexpr int kValveGasTextCount = 4;
inline constexpr int kValveGasValueCount = 7;
struct ValveGasRecord {
  std::uint8_t flag = 0;
  std::array<QString, kValveGasTextCount> texts;
  std::array<std::int32_t, kValveGasValueCount> values{};
  bool operator==(const ValveGasRecord&) const = default;
};
struct SettingsReserved {
  std::array<std::int32_t, kGasChannelCount> perChannel{};  // one per flow channel
  std::array<std::int32_t, kReservedGeneralCount> general{};
  std::array<ValveGasRecord, kGasValveCount> valveGas;  // gas valves 1..6
  bool operator==(const SettingsReserved&) const = default;
};

inline constexpr std::int32_t kNothingDeleted = -1;
inline constexpr std::int32_t kDocKindSeries = 0;  // live and opened-file documents

// The data file name the experiment information proposes ("实验" in Chinese),
// in the language installed when it is filled in. Stored as the user's
// choice once filled in; never compared.
QString DefaultExperimentFileName();

class CKIVDoc {
 public:
  CKIVDoc();
  virtual ~CKIVDoc() = default;
  CKIVDoc(const CKIVDoc&) = delete;
  CKIVDoc& operator=(const CKIVDoc&) = delete;

  // Names the page and proposes the default data file name; always succeeds.
  virtual bool OnNewDocument();
  const QString& Title() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }

  // Removes samples [m_cutStart, m_cutEnd) from both curves, ordering the two
  // ends and clamping them to the recorded samples first, and keeps the
  // removed samples and their position for RestoreDeleted.
  virtual void DeleteSelection();
  // Puts the samples of the last deletion back at m_deletedPos. Leaves
  // m_deletedPos alone (the restore command clears it); the kept samples are
  // handed back, so a repeated call inserts nothing.
  void RestoreDeleted();

  // Number of whole samples: the length of the shorter curve.
  std::int32_t SampleCount() const;

  // Recorded curves and selection. One sample per 200 ms.
  std::vector<std::int32_t> m_voltage;  // µV, after zero offset and polarity
  std::vector<float> m_temperature;     // ℃, parallel to m_voltage
  std::vector<std::int32_t> m_deletedVoltage;
  std::vector<float> m_deletedTemperature;
  std::int32_t m_deletedPos = kNothingDeleted;
  std::int32_t m_cutStart = 0;
  std::int32_t m_cutEnd = 0;  // 0 = no range
  std::uint8_t m_peakMode = 0;
  std::uint8_t m_deleteMode = 0;
  std::uint8_t m_denoiseMode = 0;
  std::uint8_t m_readoutMode = 0;
  std::uint8_t m_zeroRequest = 0;
  ConcUnit m_concUnit = kUnitVoltage;
  std::int32_t m_docKind = kDocKindSeries;
  std::uint8_t m_chartReady = 0;
  std::vector<float> m_concentration;
  std::vector<float> m_calX;
  std::vector<float> m_calY;
  std::int32_t m_recordStart = 0;

  // Files and labels.
  QString m_dataFolder;
  std::array<QString, kGasListSize> m_gasFormula;  // filled at start-up

  // Gas-path records. Declared before the views into them below.
  GasPathStep m_stepEdit;         // step being edited by the gas path panel
  GasPathStep m_currentGasState;  // the manual state as last commanded

  // Instrument state mirror: what was last commanded.
  std::array<std::uint8_t, kValveSlotCount> m_valveOn{};  // 8 and 9 unused
  std::array<std::uint8_t, kSixPortValveCount> m_sixPortOn{};
  std::uint8_t m_detectorOn = 0;
  std::uint8_t m_furnaceUp = 0;
  std::uint8_t m_furnaceForward = 0;
  // The zones belong to the commanded state, so these are its zone fields:
  // a gas-path step applied by the runner is then seen by the stop-all
  // confirmation and the panel alike.
  std::array<std::uint8_t, kZoneCount>& m_zoneOn = m_currentGasState.zoneOn;
  std::array<std::int32_t, kZoneCount>& m_zoneTemp = m_currentGasState.zoneTemp;  // ℃
  std::uint8_t m_coldOn = 0;
  std::int32_t m_coldTemp = 0;  // ℃, -160..0
  std::uint8_t m_programRunning = 0;
  std::int32_t m_heatReached = 0;
  std::uint8_t m_heatDlgOpen = 0;
  std::int32_t m_overshoot = 1;                              // 1..10
  std::int32_t m_bridgeVoltage = 0;                          // V
  std::array<std::int32_t, kGasChannelCount> m_flowRange{};  // ml/min full scale
  SettingsReserved m_settingsReserved;                       // kept for the settings file only

  // Gas-path configuration of the instrument.
  std::int32_t m_outputCount = kOutputCount;
  std::int32_t m_mfcCount = kGasChannelCount;
  std::int32_t m_sixPortCount = kSixPortValveCount;
  std::int32_t m_gasValveCount = kGasValveCount;
  std::array<std::int32_t, kValveSlotCount> m_valveIndex = kValveIndexAssignments;

  // Run state.
  std::uint8_t m_uaeRunning = 0;
  std::int32_t m_autoStep = 0;
  std::int32_t m_expType = -1;  // -1 unset
  std::int32_t m_msState = 0;   // last state sent to the spectrometer

  // Manual heating program and the heating step being edited.
  std::int32_t m_heatSegCount = 0;
  std::array<std::int32_t, kMaxHeatSegments> m_heatTemp{};  // ℃
  std::array<std::int32_t, kMaxHeatSegments> m_heatRate{};  // ℃/min
  std::array<std::int32_t, kMaxHeatSegments> m_heatHold{};  // min
  std::int32_t m_uaeSegCount = 0;
  std::array<std::int32_t, kMaxHeatSegments> m_uaeTemp{};
  std::array<std::int32_t, kMaxHeatSegments> m_uaeRate{};
  std::array<std::int32_t, kMaxHeatSegments> m_uaeHold{};

  // Six-port pulse loop.
  std::int32_t m_pulseCount = 0;
  std::int32_t m_pulseInterval = 0;  // min

  // The channel entries of the two records, in place: one copy of the data.
  std::array<GasEntry, kGasChannelCount>& m_panelGas = m_currentGasState.gas;
  std::array<GasEntry, kGasChannelCount>& m_stepGas = m_stepEdit.gas;

  // The user-programmed experiment: step codes and the records of each kind.
  std::vector<std::int32_t> m_uaeProgram;
  std::vector<GasPathStep> m_uaeGasSteps;
  std::vector<HeatStepRecord> m_uaeHeatSteps;
  std::vector<ZeroStepRecord> m_uaeZeroSteps;
  std::vector<PulseStepRecord> m_uaePulseSteps;
  std::vector<std::int32_t> m_uaeWaitSteps;  // min
  std::vector<std::int32_t> m_uaeLoopSteps;  // loop counts
  ZeroStepRecord m_zeroEdit;                 // the zeroing step being made
  PulseStepRecord m_pulseEdit;               // the pulse step being made
  std::uint8_t m_uaeInsert = 0;
  std::uint8_t m_saveAsking = 0;
  // The program of the run that recorded these series, set when the run
  // starts; none for series that no run of this session recorded (a loaded
  // file carries no program).
  std::optional<RunProgram> m_runProgram;

  // Experiment information.
  QString m_fileName = DefaultExperimentFileName();
  QString m_infoModel;
  QString m_infoTypeText;
  QString m_infoSample;
  QString m_infoRunMode;
  QString m_infoMs;
  QString m_infoUnit;
  QString m_infoSubmitter;
  QString m_infoOperator;
  QString m_infoReviewer;
  QString m_infoTime;
  std::int32_t m_pointInterval = 0;

  // Results, calibration and display scaling.
  std::int32_t m_stdPeakArea = -1;
  float m_stdPeakVolume = 0.0f;  // ml
  std::int32_t m_peakArea = -1;
  float m_resultAmount = 0.0f;  // mmol/g
  float m_dispersion = 0.0f;
  float m_sampleWeight = 0.0f;  // g
  float m_loopVolume = 0.0f;    // ml
  float m_fitK = 0.0f;          // y = kx + b
  float m_fitB = 0.0f;
  std::uint8_t m_cutToFit = 0;
  std::uint8_t m_calLoaded = 0;
  float m_molarMass = 0.0f;  // g/mol
  float m_concScale = 1.0f;
  QString m_concScaleLabel;
  QString m_concScaleLabel2;

  // Alarm lines with their local time.
  std::vector<QString> m_runLog;

  // Schematic images, loaded once at start-up; an empty image draws nothing.
  std::array<QImage, kImageSlotCount> m_images;
  std::array<QImage, kPathSegmentCount> m_pathImages;

 private:
  // Drops unpaired samples at the end of the longer curve.
  void EqualizeSeries();

  QString m_title;
};
