/*
 * Gathers menu items in a growing array that owns its texts. Each addition copies its text and
 * secures room before writing an item, so a failure leaves the list unchanged. The next file id
 * also shows whether the separator is still due.
 */
#include "app/skin_menu.h"

#include <cstdlib>
#include <cstring>

namespace {

char* CopyText(const char* text) {
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

// Room for `more` further items.
bool Reserve(SkinMenuModel& model, uint32_t more) {
    if (model.count + more <= model.capacity) return true;
    // Capacity grows 8, 16, 32; when realloc fails, the old array stays valid and still belongs to
    // the model.
    uint32_t capacity = model.capacity ? model.capacity * 2 : 8;
    while (capacity < model.count + more) capacity *= 2;
    auto* items =
        static_cast<SkinMenuItem*>(std::realloc(model.items, capacity * sizeof(SkinMenuItem)));
    if (!items) return false;
    model.items = items;
    model.capacity = capacity;
    return true;
}

}  // namespace

int StartSkinMenuModel(SkinMenuModel& model, const char* defaultText932,
                       const char* currentSkinName) {
    // The model may arrive uninitialised: this reset lets FreeSkinMenuModel run even when a step
    // below fails.
    model = {};
    char* text = CopyText(defaultText932);
    if (!text || !Reserve(model, 1)) {
        std::free(text);
        return 0;
    }
    model.items[model.count++] = {kDefaultSkinItemId, currentSkinName[0] ? 0u : kSkinItemChecked,
                                  text};
    model.nextId = kFirstSkinFileItemId;
    return 1;
}

int AddListedEntry(SkinMenuModel& model, const char* name932, bool isDirectory,
                   const char* currentSkinName) {
    if (isDirectory) return 1;
    bool first = model.nextId == kFirstSkinFileItemId;
    char* text = CopyText(name932);
    // Room for separator and first file is secured together, so the separator never stands without
    // a file.
    if (!text || !Reserve(model, first ? 2 : 1)) {
        std::free(text);
        return 0;
    }
    if (first) model.items[model.count++] = {0, kSkinItemSeparator, nullptr};
    uint32_t flags = std::strcmp(name932, currentSkinName) == 0 ? kSkinItemChecked : 0u;
    model.items[model.count++] = {model.nextId++, flags, text};
    return 1;
}

void FreeSkinMenuModel(SkinMenuModel& model) {
    // The separator's null text is fine for free.
    for (uint32_t i = 0; i < model.count; ++i) std::free(model.items[i].text);
    std::free(model.items);
    model = {};
}
