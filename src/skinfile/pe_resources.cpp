/*
 * Finds resources inside a Windows module held in memory, and reads icon directories and string
 * tables out of them. OpenPeFile checks the headers and records the section table and the resource
 * directory in a PeFile, which the lookups then need. FindResourceData walks that directory down
 * to a data entry, and MapRva turns the entry's address into file bytes; FindStringEntry builds on
 * it. ReadIconGroup and ReadIcoFile work on bytes alone, without a PeFile. Spans returned here
 * point into the caller's file, so those bytes must outlive them.
 */
#include "skinfile/pe_resources.h"

#include <cstdlib>

namespace {

// Little-endian reads that fail instead of reading past the end.
bool Read16(ByteSpan s, size_t at, uint32_t& v) {
    // The position is compared first because the subtraction is unsigned and would wrap for a
    // position past the end.
    if (at > s.size || s.size - at < 2) return false;
    v = static_cast<uint32_t>(s.data[at]) | (static_cast<uint32_t>(s.data[at + 1]) << 8);
    return true;
}

bool Read32(ByteSpan s, size_t at, uint32_t& v) {
    if (at > s.size || s.size - at < 4) return false;
    v = static_cast<uint32_t>(s.data[at]) | (static_cast<uint32_t>(s.data[at + 1]) << 8) |
        (static_cast<uint32_t>(s.data[at + 2]) << 16) |
        (static_cast<uint32_t>(s.data[at + 3]) << 24);
    return true;
}

// The loader refuses more sections than this; so do we.
constexpr uint32_t kMaxSections = 96;
constexpr size_t kSectionHeaderSize = 40;
// Index of the resource entry in the optional header's data directories, which take 8 bytes each.
constexpr uint32_t kResourceDirectoryIndex = 2;

// The file bytes behind `size` bytes at `rva`, within one section's raw data.
bool MapRva(const PeFile& pe, uint32_t rva, size_t size, ByteSpan& out) {
    for (uint32_t i = 0; i < pe.sectionCount; ++i) {
        size_t h = pe.sectionTable + i * kSectionHeaderSize;
        uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawPointer = 0;
        if (!Read32(pe.file, h + 8, virtualSize) || !Read32(pe.file, h + 12, virtualAddress) ||
            !Read32(pe.file, h + 16, rawSize) || !Read32(pe.file, h + 20, rawPointer)) {
            return false;
        }
        // Either size may be the larger: raw data is padded to the file's alignment, while a
        // section may also ask for more memory than it stores. An address counts as inside when it
        // is below the greater of the two.
        uint64_t extent = virtualSize > rawSize ? virtualSize : rawSize;
        if (rva < virtualAddress || rva - virtualAddress >= extent) continue;
        uint64_t offsetInSection = rva - virtualAddress;
        // Only the raw data is in the file; the rest of the section would be zeros in memory.
        if (offsetInSection >= rawSize) return false;
        // For a section at address 0x1000 with raw data at 0x400, address 0x1010 is file offset
        // 0x410. The sum is 64-bit so that two large 32-bit fields cannot wrap.
        uint64_t start = static_cast<uint64_t>(rawPointer) + offsetInSection;
        uint64_t end = static_cast<uint64_t>(rawPointer) + rawSize;
        if (end > pe.file.size) end = pe.file.size;
        if (start > end || end - start < size) return false;
        out.data = pe.file.data + start;
        // The span runs to the end of the section's raw data, not just for `size` bytes.
        // OpenPeFile relies on this: it asks for 16 bytes but needs the whole directory behind
        // them. FindResourceData trims the result itself.
        out.size = static_cast<size_t>(end - start);
        return true;
    }
    return false;
}

// One level of the resource directory: the entry with numeric `id`, or with `id` 0xFFFFFFFF
// the first entry of any id. Directory offsets are relative to the start of the directory.
enum class Lookup { kFound, kMissing, kDamaged };

// On kFound, `target` is an offset below the directory's size with its flag bit removed. kMissing
// means the level was readable but had no such id; kDamaged covers cut-off entries, bad offsets
// and an entry of the wrong kind.
Lookup FindEntry(const PeFile& pe, uint32_t directory, uint32_t id, bool wantDirectory,
                 uint32_t& target) {
    uint32_t named = 0, ids = 0;
    if (!Read16(pe.resources, directory + 12, named) ||
        !Read16(pe.resources, directory + 14, ids)) {
        return Lookup::kDamaged;
    }
    // Named entries come before numbered ones in the same array, so the loop covers both counts
    // and skips the named ones by their high bit.
    for (uint32_t i = 0; i < named + ids; ++i) {
        size_t at = directory + 16 + static_cast<size_t>(i) * 8;
        uint32_t name = 0, offset = 0;
        if (!Read32(pe.resources, at, name) || !Read32(pe.resources, at + 4, offset))
            return Lookup::kDamaged;
        if (name & 0x80000000u) continue;  // named entries are not part of the skin contract
        if (id != 0xFFFFFFFFu && name != id) continue;
        bool isDirectory = (offset & 0x80000000u) != 0;
        // The high bit of the offset marks a further directory. Finding the wrong kind would make
        // the caller read a data entry as a directory, or the reverse.
        if (isDirectory != wantDirectory) return Lookup::kDamaged;
        target = offset & 0x7FFFFFFFu;
        if (target >= pe.resources.size) return Lookup::kDamaged;
        return Lookup::kFound;
    }
    return Lookup::kMissing;
}

}  // namespace

bool OpenPeFile(ByteSpan file, PeFile& pe, std::string& error) {
    pe = PeFile{};
    pe.file = file;
    uint32_t magic = 0, peOffset = 0, signature = 0;
    if (!Read16(file, 0, magic) || magic != 0x5A4D) {
        error = "not a Windows module (no MZ header)";
        return false;
    }
    // The offset at 0x3C comes from the file and may be any value; Read32 rejects one that lies
    // outside.
    if (!Read32(file, 0x3C, peOffset) || !Read32(file, peOffset, signature) ||
        signature != 0x00004550) {
        error = "not a Windows module (no PE signature)";
        return false;
    }
    // Skips the 4-byte signature. The 20-byte COFF header follows, and the optional header comes
    // directly after it.
    size_t coff = static_cast<size_t>(peOffset) + 4;
    uint32_t sections = 0, optionalSize = 0, optionalMagic = 0;
    if (!Read16(file, coff + 2, sections) || !Read16(file, coff + 16, optionalSize) ||
        !Read16(file, coff + 20, optionalMagic)) {
        error = "damaged module: headers cut short";
        return false;
    }
    size_t optional = coff + 20;
    size_t countAt = 0;
    if (optionalMagic == 0x10B) {
        // The directory count sits at 92 in the 32-bit header and at 108 in the 64-bit one, where
        // several fields are wider.
        countAt = 92;
    } else if (optionalMagic == 0x20B) {
        countAt = 108;
        pe.is64 = true;
    } else {
        error = "not a Windows module (unknown optional header)";
        return false;
    }
    if (sections > kMaxSections) {
        error = "damaged module: too many sections";
        return false;
    }
    // The table's place depends on the optional header's declared size, not on its usual size.
    // Both fields must be set before MapRva is called below.
    pe.sectionTable = optional + optionalSize;
    pe.sectionCount = sections;
    if (pe.sectionTable > file.size ||
        (file.size - pe.sectionTable) / kSectionHeaderSize < sections) {
        error = "damaged module: section table cut short";
        return false;
    }
    // The platform's loader refuses a module whose sections promise more bytes than the file
    // holds, even where every resource would still be readable.
    for (uint32_t i = 0; i < sections; ++i) {
        size_t h = pe.sectionTable + i * kSectionHeaderSize;
        uint32_t rawSize = 0, rawPointer = 0;
        if (!Read32(file, h + 16, rawSize) || !Read32(file, h + 20, rawPointer) ||
            (rawSize != 0 && static_cast<uint64_t>(rawPointer) + rawSize > file.size)) {
            error = "damaged module: section data cut short";
            return false;
        }
    }
    uint32_t directoryCount = 0;
    // The count must lie within the optional header's declared size, as well as within the file.
    if (countAt + 4 > optionalSize || !Read32(file, optional + countAt, directoryCount)) {
        error = "damaged module: optional header cut short";
        return false;
    }
    size_t directoryAt = optional + countAt + 4 + kResourceDirectoryIndex * 8;
    uint32_t rva = 0, size = 0;
    if (directoryCount <= kResourceDirectoryIndex || directoryAt + 8 > optional + optionalSize ||
        !Read32(file, directoryAt, rva) || !Read32(file, directoryAt + 4, size) || rva == 0 ||
        size == 0) {
        return true;  // no resource directory: a module without resources
    }
    // 16 bytes are the fixed header of the root directory, the least that FindEntry reads before
    // any entry.
    if (!MapRva(pe, rva, 16, pe.resources)) {
        error = "damaged module: resource directory outside the file";
        return false;
    }
    // Set only once the mapping has worked. Zero is what FindResourceData takes to mean that the
    // module has no resources.
    pe.resourceRva = rva;
    return true;
}

bool FindResourceData(const PeFile& pe, uint32_t type, uint32_t id, ByteSpan& data,
                      std::string& error) {
    data = ByteSpan{};
    if (pe.resourceRva == 0) {
        error = "no resources";
        return false;
    }
    // Type, then id, then language: a fixed depth, so no walk can loop.
    uint32_t level = 0;
    // The last key accepts any language, so the first numbered one listed wins.
    const uint32_t keys[3] = {type, id, 0xFFFFFFFFu};
    for (int depth = 0; depth < 3; ++depth) {
        uint32_t next = 0;
        Lookup r = FindEntry(pe, level, keys[depth], depth < 2, next);
        if (r != Lookup::kFound) {
            error = r == Lookup::kMissing ? "missing" : "damaged resource directory";
            return false;
        }
        level = next;
    }
    // After three levels, `level` is the offset of a data entry. Its first field is an address in
    // the loaded module, unlike the directory-relative offsets before it, hence the second pass
    // through MapRva.
    uint32_t rva = 0, size = 0;
    if (!Read32(pe.resources, level, rva) || !Read32(pe.resources, level + 4, size)) {
        error = "damaged resource directory";
        return false;
    }
    ByteSpan mapped;
    if (!MapRva(pe, rva, size, mapped)) {
        error = "resource data outside the file";
        return false;
    }
    data.data = mapped.data;
    data.size = size;
    return true;
}

namespace {

int EntryDepth(uint32_t bitCount, uint32_t colorCount) {
    if (bitCount) return static_cast<int>(bitCount);
    // Old files leave the depth out and give the palette size instead.
    if (colorCount == 0) return 8;
    // Finds the smallest depth whose palette holds the colours: 16 colours give 4, 5 colours give
    // 3.
    int depth = 1;
    while ((1u << depth) < colorCount && depth < 8) ++depth;
    return depth;
}

// Group resources and .ico files share a header and the first 12 bytes of each entry. They differ
// in the ending: a group entry has a 2-byte icon id, a file entry a 4-byte offset to the image.
bool ReadDirectory(ByteSpan s, bool file, std::vector<IconEntry>& entries, std::string& error) {
    entries.clear();
    uint32_t reserved = 0, type = 0, count = 0;
    if (!Read16(s, 0, reserved) || !Read16(s, 2, type) || !Read16(s, 4, count) || reserved != 0 ||
        type != 1) {
        error = "not an icon directory";
        return false;
    }
    const size_t entrySize = file ? 16 : 14;
    // The read at offset 4 has shown that 6 bytes exist, so the subtraction cannot wrap. With 34
    // bytes, a group has room for (34 - 6) / 14 = 2 entries. This check also covers the unchecked
    // reads in the loop.
    if ((s.size - 6) / entrySize < count) {
        error = "icon directory cut short";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = 6 + i * entrySize;
        IconEntry e;
        // A side is stored in one byte, so 256 is written as 0.
        e.width = s.data[at] ? s.data[at] : 256;
        e.height = s.data[at + 1] ? s.data[at + 1] : 256;
        uint32_t bits = 0, bytes = 0;
        Read16(s, at + 6, bits);
        Read32(s, at + 8, bytes);
        e.bitCount = EntryDepth(bits, s.data[at + 2]);
        if (file) {
            uint32_t offset = 0;
            Read32(s, at + 12, offset);
            if (offset > s.size || s.size - offset < bytes) {
                error = "icon image outside the file";
                return false;
            }
            e.image = ByteSpan{s.data + offset, bytes};
        } else {
            uint32_t id = 0;
            Read16(s, at + 12, id);
            e.iconId = id;
        }
        entries.push_back(e);
    }
    return true;
}

}  // namespace

bool ReadIconGroup(ByteSpan group, std::vector<IconEntry>& entries, std::string& error) {
    return ReadDirectory(group, false, entries, error);
}

bool ReadIcoFile(ByteSpan file, std::vector<IconEntry>& entries, std::string& error) {
    return ReadDirectory(file, true, entries, error);
}

// Returns an index into `entries`, or -1 when there are none. The nearest size wins, then the
// greater depth, then the earlier entry.
int ChooseIconEntry(const std::vector<IconEntry>& entries, int size) {
    int best = -1;
    int bestDistance = 0;
    int bestDepth = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const IconEntry& e = entries[i];
        // Larger and smaller icons count alike: for size 32, both 16x16 and 48x48 are at distance
        // 32, and depth settles it.
        int distance = std::abs(e.width - size) + std::abs(e.height - size);
        // A depth above 32 ranks as 0, so it loses ties to any real depth.
        int depth = e.bitCount > 32 ? 0 : e.bitCount;
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && depth > bestDepth)) {
            best = static_cast<int>(i);
            bestDistance = distance;
            bestDepth = depth;
        }
    }
    return best;
}

bool FindStringEntry(const PeFile& pe, uint32_t id, std::u16string& text, std::string& error) {
    text.clear();
    ByteSpan block;
    // Sixteen strings per block; block n + 1 holds ids 16n .. 16n + 15.
    if (!FindResourceData(pe, kResourceString, (id >> 4) + 1, block, error)) return false;
    // Strings have no index, only a length before each, so the earlier ones must be stepped over.
    // Id 18 is in block 2, slot 2, behind two others.
    size_t at = 0;
    for (uint32_t i = 0; i < 16; ++i) {
        uint32_t length = 0;
        if (!Read16(block, at, length) || (block.size - at - 2) / 2 < length) {
            error = "damaged string table";
            return false;
        }
        if (i == (id & 15)) {
            // An unused slot still takes its 2-byte length of zero, so an empty string and an
            // absent one look the same and both count as missing.
            if (length == 0) {
                error = "missing";
                return false;
            }
            for (uint32_t j = 0; j < length; ++j) {
                uint32_t unit = 0;
                Read16(block, at + 2 + 2 * j, unit);
                text.push_back(static_cast<char16_t>(unit));
            }
            return true;
        }
        at += 2 + 2 * static_cast<size_t>(length);
    }
    return false;
}
