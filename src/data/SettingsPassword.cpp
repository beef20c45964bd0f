/*
 * Checks a typed password against the salted digest in the profile, and replaces that entry on
 * request. Check reads the entry first, then derives a digest from the typed text with the entry's
 * own salt and round count. Only an absent entry falls back to the factory password; a damaged one
 * is refused. Change derives with a fresh salt, writes three keys and restores their former values
 * if the profile reports an error.
 */
#include "SettingsPassword.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>
#include <QVariant>
#include <QtEndian>
#include <array>
#include <cstdint>

namespace SettingsPassword {
namespace {

// The factory password, in force until the user changes it.
constexpr char kDefaultPassword[] = "quartz";
// Salt for checking against the factory password: a fixed value is enough
// there, since nothing derived from it is stored.
constexpr char kDefaultSalt[] = "KIV-7000 settings";

QString Key(const char* name) {
  return QString::fromLatin1(kGroup) + QLatin1Char('/') + QString::fromLatin1(name);
}

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
  return DeriveKey(password.toUtf8(), salt, iterations, kDigestBytes);
}

// The factory password's digest, derived once per process.
const QByteArray& DefaultDigest() {
  static const QByteArray digest =
      Derive(QString::fromLatin1(kDefaultPassword), QByteArray(kDefaultSalt), kIterations);
  return digest;
}

struct StoredEntry {
  bool present = false;
  bool valid = false;
  QByteArray salt;
  QByteArray digest;
  int iterations = 0;
};

StoredEntry ReadEntry(QSettings& settings) {
  StoredEntry e;
  // The digest key alone decides presence: a salt or round count without it still counts as no
  // entry.
  if (!settings.contains(Key(kDigestKey))) return e;
  e.present = true;
  e.salt = QByteArray::fromBase64(settings.value(Key(kSaltKey)).toString().toLatin1());
  e.digest = QByteArray::fromBase64(settings.value(Key(kDigestKey)).toString().toLatin1());
  bool ok = false;
  e.iterations = settings.value(Key(kIterationsKey)).toInt(&ok);
  // Base64 decoding skips bad characters instead of failing, so the sizes have to be tested here.
  // The round count is bounded before any derivation uses it.
  e.valid = ok && e.iterations >= 1 && e.iterations <= kMaxIterations && !e.salt.isEmpty() &&
            e.digest.size() == kDigestBytes;
  return e;
}

}  // namespace

QByteArray DeriveKey(const QByteArray& password, const QByteArray& salt, int iterations,
                     int keyBytes) {
  QByteArray out;
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
  // Each pass yields 32 bytes and block numbers start at 1, as PBKDF2 requires. For 40 bytes, two
  // passes give 64, cut to 40 below.
  for (std::uint32_t block = 1; out.size() < keyBytes; ++block) {
    std::array<char, 4> index{};
    qToBigEndian(block, index.data());
    mac.reset();
    mac.addData(salt);
    mac.addData(index.data(), index.size());
    QByteArray u = mac.result();
    QByteArray t = u;
    // The first round is already in t, so the loop starts at 1: with 3 iterations it runs twice,
    // folding each new HMAC into t by XOR.
    for (int i = 1; i < iterations; ++i) {
      mac.reset();
      mac.addData(u);
      u = mac.result();
      for (qsizetype k = 0; k < t.size(); ++k) t[k] = static_cast<char>(t[k] ^ u[k]);
    }
    out.append(t);
  }
  out.truncate(keyBytes);
  return out;
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered without an early exit, so the position of the first mismatch does not
  // affect the run time.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

bool Check(QSettings& settings, const QString& typed) {
  const StoredEntry entry = ReadEntry(settings);
  if (!entry.present)
    return ConstantTimeEqual(Derive(typed, QByteArray(kDefaultSalt), kIterations), DefaultDigest());
  if (!entry.valid) return false;
  return ConstantTimeEqual(Derive(typed, entry.salt, entry.iterations), entry.digest);
}

bool Change(QSettings& settings, const QString& newPassword) {
  if (newPassword.isEmpty()) return false;
  // 16 salt bytes make four 32-bit words, the unit the generator fills.
  std::array<quint32, kSaltBytes / sizeof(quint32)> words{};
  QRandomGenerator::system()->generate(words.begin(), words.end());
  const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
  const QByteArray digest = Derive(newPassword, salt, kIterations);

  const std::array<const char*, 3> keys{kSaltKey, kDigestKey, kIterationsKey};
  std::array<QVariant, 3> before;
  // Must run before the first setValue; an invalid QVariant records that the key was absent, and
  // the rollback then removes it.
  for (std::size_t i = 0; i < keys.size(); ++i) before[i] = settings.value(Key(keys[i]));
  settings.setValue(Key(kSaltKey), QString::fromLatin1(salt.toBase64()));
  settings.setValue(Key(kDigestKey), QString::fromLatin1(digest.toBase64()));
  settings.setValue(Key(kIterationsKey), kIterations);
  // setValue may only change memory, so the status is meaningful for the write only after sync.
  settings.sync();
  if (settings.status() == QSettings::NoError) return true;
  // Not saved: put the old entry back, so that this session does not hold a
  // password that the next start would not know.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (before[i].isValid())
      settings.setValue(Key(keys[i]), before[i]);
    else
      settings.remove(Key(keys[i]));
  }
  return false;
}

}  // namespace SettingsPassword
