// A shared library opened the first time it is needed instead of by the loader before `main`: each one,
// with the libraries it pulls in, costs every start its mapping and binding, used or not.
#pragma once

#include <string>

namespace hotel {

class LaterLibrary {
public:
    // `file` is a library's run-time name (its soname), found the loader's usual way.
    explicit LaterLibrary(const char* file);
    ~LaterLibrary();
    LaterLibrary(const LaterLibrary&) = delete;
    LaterLibrary& operator=(const LaterLibrary&) = delete;

    bool ok() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Null, with error() saying why, when the library is not open or lacks the function. F is the
    // function's type, taken from the library's own header: `find<decltype(TTF_Init)>("TTF_Init")`.
    template <class F>
    F* find(const char* name) {
        return reinterpret_cast<F*>(address(name));
    }

private:
    void* address(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace hotel
