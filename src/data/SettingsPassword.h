#pragma once
// The password that guards the instrument settings dialog, kept in the user's
// profile. Only a random salt and a PBKDF2-HMAC-SHA256 digest are stored;
// the password itself is never written anywhere. While no digest is stored the
// factory password is in force, and checking it writes nothing.
//
// Threads: main thread (QSettings is not shared across threads here).
// A check or change costs one key derivation, a few milliseconds.

#include <QByteArray>
#include <QString>

class QSettings;

namespace SettingsPassword {

inline constexpr int kIterations = 20000;  // PBKDF2 rounds for new digests
inline constexpr int kSaltBytes = 16;
inline constexpr int kDigestBytes = 32;  // one SHA-256 block of output
// A stored round count outside this range marks a damaged entry; the upper
// bound keeps a tampered profile from freezing the window.
inline constexpr int kMaxIterations = 1000000;

// Profile keys, under one group.
inline constexpr char kGroup[] = "SettingsPassword";
inline constexpr char kSaltKey[] = "Salt";
inline constexpr char kDigestKey[] = "Digest";
inline constexpr char kIterationsKey[] = "Iterations";

// True when typed is the settings password. A damaged stored entry accepts
// nothing, so that a broken profile never opens the settings.
bool Check(QSettings& settings, const QString& typed);

// Replaces the password with newPassword (fresh salt and digest) and flushes
// the profile. False, with nothing changed, for an empty password; false when
// the profile cannot be written.
bool Change(QSettings& settings, const QString& newPassword);

// PBKDF2 (RFC 8018) with HMAC-SHA256.
QByteArray DeriveKey(const QByteArray& password, const QByteArray& salt, int iterations,
                     int keyBytes);

// Compares in time that depends only on the lengths, never on the contents.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b);

}  // namespace SettingsPassword
