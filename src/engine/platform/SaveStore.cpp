/*
 * Keeps JSON values in one text file, each sealed with AES-256-GCM under keys derived from the
 * caller's password and the salt in the file's header line. A save reads the whole file, swaps in
 * one entry, carries the others over unchanged and writes everything back, holding a process-wide
 * mutex and a lock file. A load finds the entry by its hashed key name, checks the password, then
 * opens the seal. Damage is sorted by what can still be recognised: a save mends it or puts it
 * aside, while a load only reports it.
 */
#include "engine/platform/SaveStore.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hex.h"
#include "engine/platform/FileLock.h"

namespace eng {
namespace {

// File layout, one line each, nothing readable besides the format tag:
//   PQSAVE 1 <rounds> <salt, 32 hex> <first 4 bytes of SHA-256 of the text before it, 8 hex>
//   <SHA-256 of salt and key name, 64 hex> <password check, 16 hex> <Base64 of nonce | ciphertext | tag>
constexpr std::string_view kMagic = "PQSAVE";
// Parse refuses a header with another number, so raising this makes existing files count as
// damaged unless Parse learns to accept both.
constexpr int kVersion = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr size_t kKeyIdHex = 64;
constexpr size_t kCheckHex = 16;
// The only rounds a store file may ask for: what this store writes (tests use the low end for speed).
// Anything else, however well-formed, is a damaged header and costs nothing to refuse.
constexpr int kMinIterations = 1000;
// Lowering the default also lowers this bound, and files already written with more rounds would
// then be refused as damaged.
constexpr int kMaxIterations = SaveStore::kDefaultIterations;

using Bytes = std::string;  // raw bytes

// Gives the 32 raw digest bytes, not hex; callers that write to the file encode them first.
Bytes Sha256(std::string_view data) {
    unsigned char md[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), md);
    return Bytes(reinterpret_cast<char*>(md), sizeof md);
}

// With SHA-256 the result is 32 bytes, exactly the length an AES-256 key needs, so DeriveKeys can
// use it as one directly.
Bytes Hmac(std::string_view key, std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), md, &len);
    return Bytes(reinterpret_cast<char*>(md), len);
}

// Throws rather than return the zero-filled buffer, since a predictable salt or nonce would undo
// the encryption. SaveJson turns the exception into a failed save.
Bytes RandomBytes(size_t n) {
    Bytes out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
        throw std::runtime_error("the system random generator failed");
    }
    return out;
}

// Keys made from one password and one store's salt.
struct Keys {
    Bytes cipher;  // AES-256-GCM key
    Bytes check;   // tells a wrong password from a damaged value
};

// Derivation is slow on purpose; each password and salt pair is derived once per run. A run meets a
// handful of pairs; files of ever new salts (damaged ones, say) must not grow the cache without end.
Keys DeriveKeys(const std::string& password, std::string_view salt, int iterations) {
    constexpr size_t kMaxCached = 16;
    static std::mutex mutex;
    static std::map<Bytes, std::unique_ptr<Keys>> cache;
    // The cache is keyed by a hash, so the password itself is not kept in it. The rounds are part
    // of the hash because the same password and salt give other keys at another count; the zero
    // byte ends the number, so a password starting with digits cannot run into it.
    const Bytes id = Sha256(std::string(salt) + std::to_string(iterations) + '\0' + password);
    // Held during the derivation too, so a second caller with the same pair waits for the result
    // instead of repeating the slow work.
    std::lock_guard lock(mutex);
    // A seventeenth new pair empties the cache, while a pair already in it never does. Clearing
    // costs only a repeated derivation, because callers receive copies of the keys.
    if (cache.size() >= kMaxCached && !cache.count(id)) cache.clear();
    auto& slot = cache[id];
    if (!slot) {
        unsigned char master[32];
        if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                              reinterpret_cast<const unsigned char*>(salt.data()),
                              static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof master,
                              master) != 1) {
            // The lookup above has already inserted an empty slot; it is taken out so that a
            // failure leaves no entry behind.
            cache.erase(id);
            throw std::runtime_error("key derivation failed");
        }
        std::string_view m(reinterpret_cast<char*>(master), sizeof master);
        // Two labels turn one master key into two independent keys, so the check value written in
        // the file reveals nothing about the cipher key. Changing either label makes existing
        // entries unreadable.
        slot = std::make_unique<Keys>(Keys{Hmac(m, "poemquiz save cipher"), Hmac(m, "poemquiz save check")});
        OPENSSL_cleanse(master, sizeof master);
    }
    return *slot;
}

// Takes the first 8 bytes as 16 hex digits. The result depends on password, salt and rounds but
// not on the entry, so all entries sealed with the same three carry the same check.
std::string PasswordCheck(const Keys& keys) {
    return Hex::Encode(keys.check.substr(0, kCheckHex / 2));
}

// Authenticated with each value but not stored. It ties a sealed value to its key's name: a value
// copied to another key's line fails to open there.
std::string AssociatedData(const std::string& key) {
    return "poemquiz save v1\n" + key;
}

// Frees the context on every way out, including exceptions. The allocation may give null, which is
// why Seal and Open test ctx before using it.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// Returns nonce, ciphertext and tag in one string. GCM ciphertext is as long as its plain text, so
// 5 bytes become 12 + 5 + 16 = 33.
Bytes Seal(const Keys& keys, const std::string& key, std::string_view plain) {
    // Must be fresh for each call: using a nonce twice under one key breaks both the secrecy and
    // the authentication of GCM.
    const Bytes nonce = RandomBytes(kNonceBytes);
    const std::string aad = AssociatedData(key);
    CipherCtx c;
    Bytes out = nonce;
    out.resize(kNonceBytes + plain.size() + kTagBytes);
    auto* o = reinterpret_cast<unsigned char*>(out.data()) + kNonceBytes;
    int len = 0;
    // The order matters: the cipher is chosen first, then the nonce length, then key and nonce.
    // The associated data goes in with a null output before the plain text, and the first failing
    // step stops the chain.
    bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_EncryptInit_ex(c.ctx, nullptr, nullptr,
                                 reinterpret_cast<const unsigned char*>(keys.cipher.data()),
                                 reinterpret_cast<const unsigned char*>(nonce.data())) == 1 &&
              EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_EncryptUpdate(c.ctx, o, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1;
    int total = len;
    ok = ok && EVP_EncryptFinal_ex(c.ctx, o + total, &len) == 1;
    total += len;
    // The tag exists only after the final step, and it goes right behind the ciphertext, where
    // Open expects it.
    ok = ok && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, o + total) == 1;
    if (!ok || static_cast<size_t>(total) != plain.size()) throw std::runtime_error("encryption failed");
    return out;
}

// Undoes Seal. Returns nothing when the input is too short, or when the key, the name or any byte
// differs from what was sealed; the caller cannot tell these cases apart.
std::optional<Bytes> Open(const Keys& keys, const std::string& key, std::string_view sealed) {
    if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
    const std::string aad = AssociatedData(key);
    const size_t n = sealed.size() - kNonceBytes - kTagBytes;
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
    // Copied because the control call takes a pointer to non-const data.
    Bytes tag(sealed.substr(kNonceBytes + n));
    CipherCtx c;
    Bytes plain(n, '\0');
    auto* o = reinterpret_cast<unsigned char*>(plain.data());
    int len = 0;
    bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_DecryptInit_ex(c.ctx, nullptr, nullptr,
                                 reinterpret_cast<const unsigned char*>(keys.cipher.data()), in) == 1 &&
              EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_DecryptUpdate(c.ctx, o, &len, in + kNonceBytes, static_cast<int>(n)) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1;
    int total = len;
    // This step compares the tag. Until it succeeds the decrypted bytes are unverified, so they
    // must not leave the function earlier.
    ok = ok && EVP_DecryptFinal_ex(c.ctx, o + total, &len) == 1;
    if (!ok) return std::nullopt;
    return plain;
}

// Empty lines are dropped, so the final newline adds no entry. The results view the given text,
// which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Two spaces in a row yield an empty part, so a line with a stray space has the wrong number of
// parts and its parser refuses it.
std::vector<std::string_view> SplitSpaces(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(' ', start);
        parts.push_back(line.substr(start, end == std::string_view::npos ? line.npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string HeaderBody(int iterations, std::string_view salt) {
    return std::string(kMagic) + " " + std::to_string(kVersion) + " " + std::to_string(iterations) + " " +
           Hex::Encode(salt);
}

// The checksum lets Parse notice a changed digit in the rounds or the salt, which would otherwise
// look like a wrong password or a missing key.
std::string HeaderLine(int iterations, std::string_view salt) {
    std::string body = HeaderBody(iterations, salt);
    return body + " " + Hex::Encode(Sha256(body).substr(0, 4));
}

// Hides the key's name in the file, and the salt makes the same name look different in each store.
// The rounds play no part, so an id stays valid when SaveJson corrects the round count.
std::string KeyId(std::string_view salt, const std::string& key) {
    return Hex::Encode(Sha256("poemquiz save key\n" + std::string(salt) + key));
}

// One entry line split into its parts; the parts view the file text.
struct EntryLine {
    std::string_view keyId, check, sealed;
};

// Checks only the shape: three parts, the first two of the right length. A line with a wrong
// character in its key id therefore still passes and is recognised later by its seal.
std::optional<EntryLine> ParseEntry(std::string_view line) {
    auto parts = SplitSpaces(line);
    if (parts.size() != 3 || parts[0].size() != kKeyIdHex || parts[1].size() != kCheckHex)
        return std::nullopt;
    return EntryLine{parts[0], parts[1], parts[2]};
}

}  // namespace

struct SaveStore::Header {
    int iterations = 0;
    Bytes salt;

    static std::optional<Header> Parse(std::string_view line) {
        auto parts = SplitSpaces(line);
        if (parts.size() != 5 || parts[0] != kMagic || parts[1] != std::to_string(kVersion))
            return std::nullopt;
        Header h;
        auto [p, ec] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), h.iterations);
        // The whole field must be a number in range. This comes before any derivation, so a
        // damaged count cannot cause a very long one.
        if (ec != std::errc() || p != parts[2].data() + parts[2].size() || h.iterations < kMinIterations ||
            h.iterations > kMaxIterations) {
            return std::nullopt;
        }
        auto salt = Hex::Decode(parts[3]);
        if (!salt || salt->size() != kSaltBytes) return std::nullopt;
        h.salt.assign(salt->begin(), salt->end());
        // Rebuilding the line checks the checksum and the exact spelling at once: rounds written
        // as "01000" parse as 1000 but do not come back the same.
        if (HeaderLine(h.iterations, h.salt) != line) return std::nullopt;
        return h;
    }
};

// Clamped to the range Parse accepts, so the store can read the headers it writes.
SaveStore::SaveStore(std::filesystem::path file, int iterations)
    : file_(std::move(file)), iterations_(std::clamp(iterations, kMinIterations, kMaxIterations)) {}

SaveStore& SaveStore::Default() {
    // One store per data folder for the whole run, so a reference stays valid after the folder changes.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<SaveStore>> stores;
    std::lock_guard lock(mutex);
    auto path = DataDirectory::Get() / kFileName;
    auto& store = stores[path];
    if (!store) store = std::make_unique<SaveStore>(path);
    return *store;
}

// One mutex for all stores in the process, so two objects on the same file also take turns.
// SaveJson and LoadJson hold it throughout; it is not recursive, so nothing they call may lock it
// again.
std::mutex& SaveStore::FileMutex() {
    static std::mutex mutex;
    return mutex;
}

namespace {

// The first free name beside the store for a damaged copy: "save.store.damaged", then ".damaged.2", ...
std::filesystem::path NextAsidePath(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        auto aside = file;
        aside += n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        std::error_code ec;
        // A name that cannot be looked up counts as taken. After 100000 tries the result is an
        // empty path, which callers treat as failure.
        if (!std::filesystem::exists(aside, ec) && !ec) return aside;
        if (n >= 100000) return {};
    }
}

}  // namespace

// Writes text to a new file beside the store and leaves the store itself alone. An empty path
// means nothing was kept, and the caller must then not drop the text.
std::filesystem::path SaveStore::KeepAside(const std::string& text, const std::string& why) {
    auto aside = NextAsidePath(file_);
    std::string error;
    if (aside.empty() || !AtomicFile::Write(aside, text, error)) {
        Log::Error("Save store: {0} cannot be kept aside: {1}", why, aside.empty() ? "no free name" : error);
        return {};
    }
    return aside;
}

// Renames the whole store, so afterwards no file stands at its own path. On failure it returns an
// empty path without logging; SaveJson reports it.
std::filesystem::path SaveStore::MoveAside() {
    auto aside = NextAsidePath(file_);
    std::error_code ec;
    if (!aside.empty()) std::filesystem::rename(file_, aside, ec);
    if (aside.empty() || ec) return {};
    return aside;
}

void SaveStore::ReportDamagedLine(size_t number, std::string_view line) {
    // Remembers a hash of the line, so repeated loads log the same damage once, even if its line
    // number has changed.
    if (!reported_.insert(Sha256(line)).second) return;
    Log::Error(
        "Save store: line {0} of {1} is damaged and cannot be told whose it is; it is kept aside at "
        "the next save",
        number, file_.string());
}

void SaveStore::ReportMisfiledValue(const std::string& key, std::string_view line) {
    if (!reported_.insert(Sha256(key + '\n' + std::string(line))).second) return;
    Log::Warning("Save store: '{0}' was found under a damaged key id in {1}; its next save mends the line",
                 key, file_.string());
}

namespace {

// Whether a line of the right shape holds a value sealed for this key (its key id may be damaged: the
// seal, bound to the key's name, is what tells).
std::optional<Bytes> OpenFor(const Keys& keys, const std::string& key, const EntryLine& entry) {
    // Compared first because it is cheap: lines sealed under another password are passed over
    // without decoding or decrypting.
    if (entry.check != PasswordCheck(keys)) return std::nullopt;
    auto sealed = Base64::Decode(entry.sealed);
    if (!sealed) return std::nullopt;
    return Open(keys, key, std::string_view(reinterpret_cast<const char*>(sealed->data()), sealed->size()));
}

// Rounds a store of this program may have sealed its entries with, other than the header's.
std::vector<int> OtherRounds(int headerRounds, int ownRounds) {
    std::vector<int> out;
    for (int r : {ownRounds, SaveStore::kDefaultIterations})
        if (r != headerRounds && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    return out;
}

}  // namespace

bool SaveStore::SaveJson(const std::string& key, const nlohmann::json& value, const SaveSetting& setting) {
    std::lock_guard lock(FileMutex());
    lastFailure_ = SaveFailure::None;
    lastError_.clear();
    if (setting.password.empty()) {
        return Fail(SaveFailure::BadSetting, "Save store: '{0}' not saved: the save setting has no password",
                    key);
    }
    try {
        // Other processes on the same file take their turns through the lock file beside it.
        auto lockPath = file_;
        lockPath += ".lock";
        // Taken before the read and held to the end of the try block. If another process could
        // save between the read and the write, its entry would be lost.
        FileLock fileLock(lockPath, lockTimeout_);
        if (!fileLock.Held())
            return Fail(SaveFailure::WriteFailed, "Save store: '{0}' not saved: {1}", key, fileLock.Error());
        std::string error;
        auto text = AtomicFile::Read(file_, error, kMaxFileBytes);
        // No text and no error means there is no file yet, and the save begins one. A failed read
        // must stop here, or a store with a single entry would replace the existing one.
        if (!text && !error.empty()) {
            return Fail(SaveFailure::WriteFailed, "Save store: '{0}' not saved: {1}", key, error);
        }
        std::optional<Header> header;
        std::vector<std::string_view> lines;
        if (text) {
            lines = SplitLines(*text);
            // An empty file has no first line, so it is treated like a damaged header and moved
            // aside.
            if (!lines.empty()) header = Header::Parse(lines[0]);
            if (!header) {
                // Nothing in it can be read any more; keep it aside for inspection rather than erase it.
                auto aside = MoveAside();
                if (aside.empty())
                    return Fail(SaveFailure::WriteFailed,
                                "Save store: '{0}' not saved: the header line of {1} is damaged and the file "
                                "cannot be kept aside",
                                key, file_.string());
                Log::Error(
                    "Save store: the header line of {0} is damaged; the file is kept as {1} and a new "
                    "store begins",
                    file_.string(), aside.string());
                lines.clear();
            }
        }
        const bool fromFile = header.has_value();
        // Only a new store gets a new salt. An existing one has to keep its own, since the key ids
        // and cipher keys of all its entries depend on it.
        if (!header) header = Header{iterations_, RandomBytes(kSaltBytes)};

        Keys keys = DeriveKeys(setting.password, header->salt, header->iterations);
        const std::string id = KeyId(header->salt, key);
        // Runs parallel to lines; index 0 is the header and stays empty.
        std::vector<std::optional<EntryLine>> entries(lines.size());
        bool ownLine = false, checkAgrees = false, anyEntry = false;
        for (size_t i = 1; i < lines.size(); ++i) {
            entries[i] = ParseEntry(lines[i]);
            if (!entries[i]) continue;
            anyEntry = true;
            ownLine = ownLine || entries[i]->keyId == id;
            checkAgrees = checkAgrees || entries[i]->check == PasswordCheck(keys);
        }
        // A header whose round count none of its entries was sealed with is damaged: the entries say which
        // count it had, and the new header carries that one.
        if (fromFile && anyEntry && !checkAgrees) {
            for (int rounds : OtherRounds(header->iterations, iterations_)) {
                Keys other = DeriveKeys(setting.password, header->salt, rounds);
                bool agrees = false;
                for (size_t i = 1; i < lines.size() && !agrees; ++i)
                    agrees = entries[i] && entries[i]->check == PasswordCheck(other);
                if (!agrees) continue;
                Log::Error(
                    "Save store: the header line of {0} gave {1} key rounds where its entries were "
                    "sealed with {2}; mended",
                    file_.string(), header->iterations, rounds);
                header->iterations = rounds;
                keys = other;
                break;
            }
        }

        const std::vector<std::uint8_t> plain = nlohmann::json::to_msgpack(value);
        // Sealed only now, because the step above may have replaced the keys; the entry must match
        // the round count in the header written with it.
        const Bytes sealed =
            Seal(keys, key, std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
        const std::string entry = id + " " + PasswordCheck(keys) + " " + Base64::Encode(sealed);

        std::string out = HeaderLine(header->iterations, header->salt) + "\n";
        std::string damaged;
        size_t damagedLines = 0;
        bool replaced = false;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (!entries[i]) {
                // Too damaged to tell whose it is: never erased, kept aside whole.
                ReportDamagedLine(i + 1, lines[i]);
                damaged += std::string(lines[i]) + "\n";
                ++damagedLines;
                continue;
            }
            // This key's old line gives way to the new one, and so does its value under a damaged key id;
            // lines of other keys are kept as they are.
            bool mine = entries[i]->keyId == id || (!ownLine && OpenFor(keys, key, *entries[i]));
            if (mine) {
                // The first matching line takes the new entry and later duplicates are dropped, so
                // the key ends up with one line, in its old place.
                if (replaced) continue;
                out += entry;
                replaced = true;
            } else {
                out += lines[i];
            }
            out += '\n';
        }
        if (!replaced) out += entry + "\n";
        // Read is given the same limit, so a larger store could not be loaded again. Refusing here
        // comes before damaged lines are copied or the store is replaced.
        if (out.size() > kMaxFileBytes) {
            return Fail(
                SaveFailure::WriteFailed,
                "Save store: '{0}' not saved: the store would grow to {1} bytes, past its limit of {2}", key,
                out.size(), kMaxFileBytes);
        }
        // Has to succeed before the write below, since the new text no longer contains these
        // lines. The old header goes with them because its salt is needed to make sense of them.
        if (damagedLines > 0) {
            auto aside =
                KeepAside(std::string(lines[0]) + "\n" + damaged, "damaged lines of " + file_.string());
            if (aside.empty())
                return Fail(SaveFailure::WriteFailed,
                            "Save store: '{0}' not saved: the damaged lines of {1} cannot be kept aside", key,
                            file_.string());
            Log::Error("Save store: {0} damaged line(s) of {1} are kept as {2}", damagedLines, file_.string(),
                       aside.string());
        }

        // Runs while the lock file is held, so no other process is in the middle of its own save
        // to this file.
        AtomicFile::RemoveStaleTemps(file_);
        if (!AtomicFile::Write(file_, out, error)) {
            return Fail(SaveFailure::WriteFailed, "Save store: '{0}' not saved to {1}: {2}", key,
                        file_.string(), error);
        }
        return true;
    } catch (const std::exception& e) {
        return Fail(SaveFailure::WriteFailed, "Save store: '{0}' not saved: {1}", key, e.what());
    }
}

std::optional<nlohmann::json> SaveStore::LoadJson(const std::string& key, const SaveSetting& setting) {
    std::lock_guard lock(FileMutex());
    lastFailure_ = SaveFailure::None;
    lastError_.clear();
    if (setting.password.empty()) {
        Fail(SaveFailure::BadSetting, "Save store: '{0}' not loaded: the save setting has no password", key);
        return std::nullopt;
    }
    try {
        std::string error;
        auto text = AtomicFile::Read(file_, error, kMaxFileBytes);
        if (!text) {
            // A key that was never saved is not an error of the store; the caller decides what to log.
            if (error.empty()) {
                lastFailure_ = SaveFailure::Missing;
            } else {
                Fail(SaveFailure::Damaged, "Save store: '{0}' not loaded: {1}", key, error);
            }
            return std::nullopt;
        }
        auto lines = SplitLines(*text);
        std::optional<Header> header;
        if (!lines.empty()) header = Header::Parse(lines[0]);
        // Without salt and rounds no entry can be found or opened. The file is left untouched; the
        // next save moves it aside.
        if (!header) {
            Fail(SaveFailure::Damaged, "Save store: '{0}' not loaded: the header line of {1} is damaged", key,
                 file_.string());
            return std::nullopt;
        }
        const std::string id = KeyId(header->salt, key);
        std::optional<EntryLine> entry;
        size_t unreadable = 0;  // number of this key's line when it is too damaged to read
        std::vector<std::optional<EntryLine>> entries(lines.size());
        for (size_t i = 1; i < lines.size(); ++i) {
            entries[i] = ParseEntry(lines[i]);
            if (!entries[i]) {
                // The line has lost its shape but still starts with this key's id, so the damage
                // can be reported for the key itself rather than as a line of unknown owner.
                if (lines[i].substr(0, kKeyIdHex) == id) {
                    if (!unreadable) unreadable = i + 1;
                } else {
                    ReportDamagedLine(i + 1, lines[i]);
                }
            } else if (!entry && entries[i]->keyId == id) {
                entry = entries[i];
            }
        }
        if (!entry && unreadable) {
            Fail(SaveFailure::Damaged, "Save store: '{0}' is damaged and cannot be read (line {1} of {2})",
                 key, unreadable, file_.string());
            return std::nullopt;
        }
        // Left until here because finding the line needs only the salt; a key whose line is
        // unreadable is reported without the slow derivation.
        const Keys keys = DeriveKeys(setting.password, header->salt, header->iterations);
        std::optional<Bytes> plain;
        if (!entry) {
            // Its value may sit under a damaged key id: the seal, bound to the key's name, tells.
            for (size_t i = 1; i < lines.size() && !plain; ++i) {
                if (!entries[i]) continue;
                plain = OpenFor(keys, key, *entries[i]);
                if (plain) ReportMisfiledValue(key, lines[i]);
            }
            if (!plain) {
                // Sets only the failure kind and leaves the error text empty, as for a file that
                // does not exist.
                lastFailure_ = SaveFailure::Missing;
                return std::nullopt;
            }
        } else {
            // Before blaming the password, the other plausible round counts are tried. If one
            // agrees, the password is right and the header is wrong; a load only reports this,
            // while SaveJson corrects it.
            if (entry->check != PasswordCheck(keys)) {
                for (int rounds : OtherRounds(header->iterations, iterations_)) {
                    if (entry->check != PasswordCheck(DeriveKeys(setting.password, header->salt, rounds)))
                        continue;
                    Fail(SaveFailure::Damaged,
                         "Save store: '{0}' not loaded: the header line of {1} gives {2} key rounds, but the "
                         "entries were sealed with {3}",
                         key, file_.string(), header->iterations, rounds);
                    return std::nullopt;
                }
                Fail(SaveFailure::WrongPassword, "Save store: '{0}' was saved with another password", key);
                return std::nullopt;
            }
            auto sealed = Base64::Decode(entry->sealed);
            if (sealed)
                plain = Open(keys, key,
                             std::string_view(reinterpret_cast<const char*>(sealed->data()), sealed->size()));
            // The check has already agreed, so the password is not the cause: either the Base64
            // text or the sealed bytes have changed.
            if (!plain) {
                Fail(SaveFailure::Damaged, "Save store: '{0}' is damaged or was tampered with", key);
                return std::nullopt;
            }
        }
        // Handled apart from the outer catch so that the message says the seal opened but the
        // content could not be unpacked.
        try {
            return nlohmann::json::from_msgpack(*plain);
        } catch (const std::exception& e) {
            Fail(SaveFailure::Damaged, "Save store: '{0}' holds an unreadable value: {1}", key, e.what());
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        Fail(SaveFailure::Damaged, "Save store: '{0}' not loaded: {1}", key, e.what());
        return std::nullopt;
    }
}

}  // namespace eng
