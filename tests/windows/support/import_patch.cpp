/*
 * Walks the running executable's PE headers to the address slot the loader filled for one imported
 * function, then swaps the address in it. The constructor saves the old address before writing,
 * and the destructor puts it back. Without a matching slot, slot_ stays null and both do nothing.
 * Nested patches of one function must end in reverse order, or an earlier replacement returns to
 * the slot.
 */
#include "import_patch.h"

namespace {

static_assert(sizeof(IMAGE_THUNK_DATA) == sizeof(std::uintptr_t), "one address per import slot");

// The executable's import address table slot of `function` from `library`, or null when the
// executable does not import it by name.
std::uintptr_t* importSlot(const char* library, const char* function) {
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        // The loader has overwritten the address table with addresses, so without the separate
        // name table no slot can be matched to a name.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), library) != 0 ||
            dll->OriginalFirstThunk == 0) {
            continue;
        }
        // The name table and the address table run in parallel, one entry per imported function.
        const auto* names =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare; the loop still advances both tables
            // together.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<std::uintptr_t*>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

void writeSlot(std::uintptr_t* slot, std::uintptr_t value) {
    DWORD protection = 0;
    // The slot's page may be read-only, so it is made writable for this one write and then gets
    // its former protection back.
    if (VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) {
        *slot = value;
        VirtualProtect(slot, sizeof *slot, protection, &protection);
    }
}

} // namespace

ImportPatch::ImportPatch(const char* library, const char* function, std::uintptr_t replacement)
    : slot_(importSlot(library, function)) {
    if (slot_) {
        original_ = *slot_;
        writeSlot(slot_, replacement);
    }
}

ImportPatch::~ImportPatch() {
    if (slot_) {
        writeSlot(slot_, original_);
    }
}
