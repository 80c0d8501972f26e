#pragma once
// Reads the resource section of a Windows module file (PE32 or PE32+) held in memory, without
// loading it: resource data by type and numeric id, icon groups, and string-table entries.
// Every file is treated as hostile: all offsets are bounds-checked against the caller's bytes,
// the directory is walked to its fixed depth of three, and nothing is copied except strings.
// The caller owns the bytes and keeps them alive while the PeFile is used; failures return
// false with a short English reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t kResourceIcon = 3;        // RT_ICON
inline constexpr uint32_t kResourceString = 6;      // RT_STRING
inline constexpr uint32_t kResourceGroupIcon = 14;  // RT_GROUP_ICON

struct ByteSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

struct PeFile {
    ByteSpan file;
    bool is64 = false;        // PE32+
    size_t sectionTable = 0;  // file offset of the first section header
    uint32_t sectionCount = 0;
    uint32_t resourceRva = 0;  // 0: the module has no resources
    ByteSpan resources;        // from the resource directory to the end of its section's data
};

// Checks the headers and locates the resource directory. A module without resources opens
// fine (resourceRva 0) and simply has none.
[[nodiscard]] bool OpenPeFile(ByteSpan file, PeFile& pe, std::string& error);

// The data of resource `type`/`id` in the first language the module lists. False when the
// module has no such resource; `error` then says whether it is missing or damaged.
[[nodiscard]] bool FindResourceData(const PeFile& pe, uint32_t type, uint32_t id, ByteSpan& data,
                                    std::string& error);

// One image of an icon, as an icon group or an .ico file describes it.
struct IconEntry {
    int width = 0;  // 0 in the file means 256
    int height = 0;
    int bitCount = 0;
    uint32_t iconId = 0;  // RT_ICON id (icon groups)
    ByteSpan image;       // .ico files: the image itself
};

// Entries of an RT_GROUP_ICON resource (the images are RT_ICON resources named by iconId).
[[nodiscard]] bool ReadIconGroup(ByteSpan group, std::vector<IconEntry>& entries,
                                 std::string& error);
// Entries of an .ico file, with their images.
[[nodiscard]] bool ReadIcoFile(ByteSpan file, std::vector<IconEntry>& entries, std::string& error);
// The entry an icon loader picks for a square request of `size` pixels: the nearest size,
// then the deepest colour. -1 for an empty list.
int ChooseIconEntry(const std::vector<IconEntry>& entries, int size);

// String-table entry `id` as UTF-16; false when the module has no such string (an entry
// of length 0 counts as missing, as for the platform's string loader).
[[nodiscard]] bool FindStringEntry(const PeFile& pe, uint32_t id, std::u16string& text,
                                   std::string& error);
