/*
 * Turns a skin into something that answers icon and string requests. OpenSkinFile reads the whole
 * file and hands its bytes to OpenSkinBytes, which stores and parses them; one of the two has to
 * succeed before the lookups are used. Skin icons go from group to chosen entry to image, and the
 * decoded outcome is kept in the skin itself. Built-in icons follow a similar path but keep no
 * record.
 */
#include "skinfile/skin_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "text/resource_ids.h"
#include "text/text.h"
#include "text/text_cut.h"

namespace {

// The format is told from the image's own bytes; whatever is not PNG goes to the DIB decoder, so
// its reason is the one reported for unknown data.
bool DecodeImage(ByteSpan image, IconPicture& picture, std::string& error) {
    return IsPngImage(image) ? DecodePngIcon(image, picture, error)
                             : DecodeDibIcon(image, picture, error);
}

// Largest skin file read: far beyond any icon set, small enough to hold in memory.
constexpr long kMaxSkinBytes = 64L << 20;

// The outcome of decoding `image`, from the skin's record when it was decoded before.
const DecodedImage& DecodeOnce(const SkinFile& skin, ByteSpan image) {
    // A match is by address and length, not content: equal pixels stored at two places are decoded
    // twice.
    for (const DecodedImage& d : skin.decoded) {
        if (d.data == image.data && d.size == image.size) return d;
    }
    // Growing the vector may move earlier records, so a returned reference holds only until the
    // next call. The record is added whatever the outcome, so a broken image is not tried again.
    DecodedImage& d = skin.decoded.emplace_back();
    d.data = image.data;
    d.size = image.size;
    d.ok = DecodeImage(image, d.picture, d.error);
    return d;
}

}  // namespace

bool OpenSkinBytes(std::vector<uint8_t> bytes, SkinFile& skin, std::string& error) {
    // Records are keyed by address, and the new bytes could land where the old ones were; a record
    // left over would then match the wrong image.
    skin.decoded.clear();
    skin.bytes = std::move(bytes);
    // The span is taken after the move, over the storage that the skin now owns.
    return OpenPeFile(ByteSpan{skin.bytes.data(), skin.bytes.size()}, skin.pe, error);
}

bool OpenSkinFile(const char* path, SkinFile& skin, std::string& error) {
    // A skin is a file: a FIFO would wait for a writer for ever, a device never end.
    std::error_code status;
    const auto kind = std::filesystem::status(path, status).type();
    // A directory, or a path whose status fails, goes on to the open and read below, which give
    // the system's own reason.
    if (!status && kind != std::filesystem::file_type::regular &&
        kind != std::filesystem::file_type::directory) {
        error = "cannot open: not a file";
        return false;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        // Checked after each chunk, so memory passes the limit by at most one buffer. Exactly
        // 67108864 bytes are accepted, one more is refused.
        if (bytes.size() > static_cast<size_t>(kMaxSkinBytes)) {
            std::fclose(f);
            error = "not a skin: larger than 64 MiB";
            return false;
        }
    }
    // fread returns 0 at the end and on failure alike; ferror tells them apart. errno is saved
    // before fclose can overwrite it.
    const int readError = std::ferror(f) != 0 ? errno : 0;
    std::fclose(f);
    if (readError) {
        error = std::string("cannot read: ") + std::strerror(readError);
        return false;
    }
    return OpenSkinBytes(std::move(bytes), skin, error);
}

namespace {

// A string of the skin as UTF-16; false when it has none (an empty one counts as none, as for
// a module's string table).
bool FindSkinString(const SkinFile& skin, uint32_t id, std::u16string& text) {
    std::string error;
    return FindStringEntry(skin.pe, id, text, error);
}

}  // namespace

bool LoadSkinIcon(const SkinFile& skin, uint32_t groupId, int size, IconPicture& picture,
                  std::string& error) {
    ByteSpan group;
    if (!FindResourceData(skin.pe, kResourceGroupIcon, groupId, group, error)) return false;
    std::vector<IconEntry> entries;
    if (!ReadIconGroup(group, entries, error)) return false;
    int chosen = ChooseIconEntry(entries, size);
    if (chosen < 0) {
        error = "empty icon group";
        return false;
    }
    ByteSpan image;
    if (!FindResourceData(skin.pe, kResourceIcon, entries[chosen].iconId, image, error)) {
        // The group was found, so the reason names the image id, which the caller does not know.
        error = "icon image " + std::to_string(entries[chosen].iconId) + ": " + error;
        return false;
    }
    const DecodedImage& decoded = DecodeOnce(skin, image);
    picture = decoded.picture;
    error = decoded.error;
    return decoded.ok;
}

void LoadSkinString(const SkinFile& skin, uint32_t id, char (&out)[256]) {
    // Filled first, so that each early return below leaves the empty text.
    ZeroFill(out, sizeof out);
    std::u16string text;
    if (!FindSkinString(skin, id, text)) return;
    char* bytes = ToMultiByte(text.c_str());
    if (!bytes) return;
    // Byte 255 stays zero as the terminator. With 254 single-byte characters before a double-byte
    // one, 254 + 2 exceeds 255 and 254 bytes are copied.
    std::memcpy(out, bytes, WholeCharacterBytes932(bytes, sizeof out - 1));
    FreeText(bytes);
}

SkinDescription ReadSkinDescription(const SkinFile& skin) {
    SkinDescription d;
    // Cleared so that the result does not depend on what a failed lookup leaves behind.
    if (!FindSkinString(skin, KZ_SKIN_STRING_FAMILY, d.family)) d.family.clear();
    for (uint32_t n = 0; n < 7; ++n) {
        if (!FindSkinString(skin, KZ_SKIN_STRING_BUTTON_NAME + n, d.buttonNames[n]))
            d.buttonNames[n].clear();
    }
    return d;
}

bool LoadBuiltinIcon(uint32_t id, int size, IconPicture& picture, std::string& error) {
    ByteSpan file = BuiltinIconFile(id);
    if (!file.data) {
        error = "no built-in icon " + std::to_string(id);
        return false;
    }
    std::vector<IconEntry> entries;
    if (!ReadIcoFile(file, entries, error)) return false;
    int chosen = ChooseIconEntry(entries, size);
    if (chosen < 0) {
        error = "empty icon file";
        return false;
    }
    // An entry of an .ico file carries its image directly, where a skin's group gives an id to
    // look up.
    return DecodeImage(entries[chosen].image, picture, error);
}
