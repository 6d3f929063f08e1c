// A module of the program (the program file or one of its libraries) as the window class
// library sees it: its instance handle, its name, and the resources it holds.
//
// The library is linked statically into every module that shows windows, so "the current
// module" is always the module this copy of the library was linked into.
#pragma once

#include <windows.h>

#include <string>

// A resource id: a number (MAKEINTRESOURCE) or a name. Named ids point at the caller's text,
// which must outlive the id.
class TResId {
public:
    TResId() : id_(nullptr) {}
    TResId(int number) : id_(MAKEINTRESOURCEA(number)) {}
    TResId(const char* name) : id_(name) {}

    bool IsInt() const { return IS_INTRESOURCE(id_); }
    bool IsNull() const { return id_ == nullptr; }
    unsigned Number() const { return IsInt() ? static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(id_)) : 0; }
    operator const char*() const { return id_; }

private:
    const char* id_;
};

class TModule {
public:
    // name may be null; the instance defaults to the current module.
    explicit TModule(const char* name = nullptr, HINSTANCE instance = nullptr);
    virtual ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    HINSTANCE GetInstance() const { return instance_; }
    const char* GetName() const { return name_.c_str(); }
    void SetName(const char* name) { name_ = name ? name : ""; }
    // The module's file path as the loader gives it.
    std::string GetFileName() const;

    // The string of that id from the module's string table; empty when there is none.
    std::string LoadString(unsigned id) const;
    int LoadString(unsigned id, char* buffer, int size) const;
    HMENU LoadMenu(TResId id) const { return ::LoadMenuA(instance_, id); }
    HACCEL LoadAccelerators(TResId id) const { return ::LoadAcceleratorsA(instance_, id); }
    HICON LoadIcon(TResId id) const { return ::LoadIconA(instance_, id); }
    HBITMAP LoadBitmap(TResId id) const { return ::LoadBitmapA(instance_, id); }

    // The instance handle of the module that this copy of the library is linked into.
    static HINSTANCE CurrentInstance();

private:
    std::string name_;
    HINSTANCE instance_;
};

// The module object of the current module: its application object when it has one, else a
// module object made on first use.
TModule& GetCurrentModule();
