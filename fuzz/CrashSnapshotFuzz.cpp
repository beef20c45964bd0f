// A crash snapshot found after a crash: read back as the data file it is,
// then written again as the next snapshot would be.
//
// Holds after any input: the recovered series are of equal length and no
// longer than the bytes allow; the snapshot written from them reads back to
// the same samples, bit for bit, and leaves no temporary behind.

#include <QDir>
#include <cstddef>
#include <cstdint>

#include "CKIVDoc.h"
#include "CrashSnapshot.h"
#include "FuzzSupport.h"
#include "SeriesFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile(data, size, QString::fromLatin1(kCrashSnapshotName));
  CKIVDoc recovered;
  recovered.m_dataFolder = fuzz::ScratchFolder().path();
  FUZZ_CHECK(CrashSnapshotPath(recovered) == path);
  const LoadResult result = LoadSeries(recovered, path);
  FUZZ_CHECK(result.opened);
  FUZZ_CHECK(recovered.m_voltage.size() == recovered.m_temperature.size());
  FUZZ_CHECK(recovered.m_voltage.size() <= (size >= 4 ? (size - 4) / 8 : 0));

  FUZZ_CHECK(WriteCrashSnapshot(recovered));
  CKIVDoc again;
  const LoadResult reread = LoadSeries(again, path);
  FUZZ_CHECK(reread.opened && !reread.damaged);
  FUZZ_CHECK(fuzz::SameBits(again.m_voltage, recovered.m_voltage));
  FUZZ_CHECK(fuzz::SameBits(again.m_temperature, recovered.m_temperature));
  FUZZ_CHECK(QDir(recovered.m_dataFolder).entryList(QDir::Files | QDir::Hidden).size() == 1);
  return 0;
}
