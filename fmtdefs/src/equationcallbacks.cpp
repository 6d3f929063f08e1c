// The expression library's callbacks; see equationcallbacks.h.
#include "equationcallbacks.h"

#include "baselib/sharedheap.h"
#include "messages.h"

namespace {

constexpr long kReal = 11;
// The caption of the error box: a string this library does not hold, so the box has none.
constexpr unsigned kErrorCaption = 2002;
int gLiveBlocks = 0;
int gBlocksMade = 0;

} // namespace

extern "C" void ErrorFuncCallBack(const char* text) {
    MessageBoxA(nullptr, text ? text : "", fmtdefs::LoadText(kErrorCaption).c_str(), MB_OK | MB_ICONSTOP);
}

extern "C" long Func_1(SYM_ACTION action, double*, double*) {
    switch (action) {
    case SYM_TYPE:
        return kReal;
    case SYM_RELEASE:
        return -1;
    default:
        return 0; // only the type check runs here
    }
}

extern "C" long FieldFunc(SYM_ACTION action, double* result, unsigned long userData) {
    auto* types = reinterpret_cast<fmtdefs::FieldTypes*>(userData);
    switch (action) {
    case SYM_RELEASE:
        if (types) {
            _free(types);
            --gLiveBlocks;
        }
        return 0;
    case SYM_TYPE:
        return types ? long(types->baseType) : 0;
    default: {
        // A test value by base type: the check needs a number, not the field's value.
        const uint32_t base = types ? types->baseType : 0;
        if (result) *result = base >= 2 && base <= 7 ? double(base) : 11.0;
        return 0;
    }
    }
}

namespace fmtdefs {

unsigned long NewFieldTypes(uint32_t type, uint32_t baseType) {
    auto* block = static_cast<FieldTypes*>(_malloc(sizeof(FieldTypes)));
    if (!block) return 0;
    block->type = type;
    block->baseType = baseType;
    ++gLiveBlocks;
    ++gBlocksMade;
    return reinterpret_cast<unsigned long>(block);
}

int LiveFieldTypeBlocks() {
    return gLiveBlocks;
}

int FieldTypeBlocksMade() {
    return gBlocksMade;
}

} // namespace fmtdefs
