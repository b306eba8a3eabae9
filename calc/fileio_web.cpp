// The unit list's file calls in the browser. The page's storage worker opens the list before the
// save (a sync access handle of the origin's private file system, which can only be had
// asynchronously, or a copy in memory of a file the player chose on disk) and hands it to the
// module as Module.unitList, whose open() gives it here; every call on it is synchronous. What a
// call throws is reported by the name of its DOMException, mapped to a Windows error number.
#include "fileio.h"

#include <emscripten.h>

#include <cstring>
#include <string_view>

namespace {

struct TErrorName {
    const char *Name;
    std::int32_t Code;
};

// The names of what a browser's file calls throw (DOMExceptions, and one of Firefox's own) that
// have a Windows counterpart; any other name is a failing device.
constexpr TErrorName ErrorNames[] = {
    {"NotFoundError", 2},                   // ERROR_FILE_NOT_FOUND: the list was removed
    {"TypeMismatchError", 5},               // ERROR_ACCESS_DENIED: units.qvl is a folder
    {"SecurityError", 5},                   // the browser keeps the page from its storage
    {"NotAllowedError", 5},                 // the player did not allow the file to be written
    {"InvalidStateError", 6},               // ERROR_INVALID_HANDLE: the handle is closed
    {"NoModificationAllowedError", 32},     // ERROR_SHARING_VIOLATION: another handle is open
    {"TimeoutError", 32},                   // another tab holds the list longer than Save waits
    {"QuotaExceededError", 112},            // ERROR_DISK_FULL: the origin's quota is used up
    {"NS_ERROR_FILE_NO_DEVICE_SPACE", 112}, // Firefox's own name for it, from a handle's cut
};

constexpr std::int32_t DeviceError = 1117; // ERROR_IO_DEVICE

constexpr int ErrorNameSize = 64;

// One call on the list: its non-negative result, or -1 with the name of what it threw copied into
// error. Offsets and counts are doubles, exact for every size below 2^53. The body is JavaScript,
// which the C++ formatter would break.
// clang-format off
EM_JS(double, WebFileCall,
      (const char *call, int file, double offset, void *buffer, double count, char *error,
       int errorSize),
      {
          try {
              const name = UTF8ToString(call);
              const files = Module.unitListFiles || (Module.unitListFiles = new Map());
              if (name === 'open') {
                  if (!Module.unitList)
                      throw new DOMException('No unit list is open', 'InvalidStateError');
                  const id = (Module.unitListNextFile = (Module.unitListNextFile || 0) + 1);
                  files.set(id, Module.unitList.open());
                  return id;
              }
              const handle = files.get(file);
              if (!handle)
                  throw new DOMException('The file is closed', 'InvalidStateError');
              const view = () => HEAPU8.subarray(buffer, buffer + count);
              switch (name) {
              case 'size':
                  return handle.getSize();
              case 'read':
                  return handle.read(view(), {at : offset});
              case 'write':
                  return handle.write(view(), {at : offset});
              case 'truncate':
                  handle.truncate(offset);
                  return 0;
              case 'flush':
                  handle.flush();
                  return 0;
              case 'close':
                  files.delete(file);
                  handle.close();
                  return 0;
              }
              throw new DOMException(name, 'NotSupportedError');
          } catch (e) {
              stringToUTF8(String(e && e.name ? e.name : 'Error'), error, errorSize);
              return -1;
          }
      });
// clang-format on

class TWebFileCalls final : public TFileCalls {
public:
    std::int32_t Open(const std::string &, TFileHandle *file) override
    {
        double id = 0;
        if (const std::int32_t error = Call("open", 0, 0, nullptr, 0, &id))
            return error;
        *file = static_cast<TFileHandle>(id);
        Position = 0;
        return 0;
    }
    // The worker holds the list's Web Lock for the whole save, as a share mode would.
    std::int32_t Lock(TFileHandle) override { return 0; }
    std::int32_t Size(TFileHandle file, std::int64_t *size) override
    {
        double result = 0;
        const std::int32_t error = Call("size", file, 0, nullptr, 0, &result);
        if (error == 0)
            *size = static_cast<std::int64_t>(result);
        return error;
    }
    std::int32_t Seek(TFileHandle, std::int64_t offset) override
    {
        if (offset < 0)
            return 131; // ERROR_NEGATIVE_SEEK
        Position = offset;
        return 0;
    }
    std::int32_t Read(TFileHandle file, void *buffer, std::size_t count, std::size_t *done) override
    {
        return Transfer("read", file, buffer, count, done);
    }
    std::int32_t Truncate(TFileHandle file, std::int64_t size) override
    {
        double result = 0;
        return Call("truncate", file, static_cast<double>(size), nullptr, 0, &result);
    }
    std::int32_t Write(TFileHandle file, const void *buffer, std::size_t count,
                       std::size_t *done) override
    {
        return Transfer("write", file, const_cast<void *>(buffer), count, done);
    }
    std::int32_t Sync(TFileHandle file) override
    {
        double result = 0;
        return Call("flush", file, 0, nullptr, 0, &result);
    }
    std::int32_t Close(TFileHandle file) override
    {
        double result = 0;
        return Call("close", file, 0, nullptr, 0, &result);
    }

private:
    static std::int32_t Call(const char *call, TFileHandle file, double offset, void *buffer,
                             std::size_t count, double *result)
    {
        char error[ErrorNameSize] = {};
        *result = WebFileCall(call, static_cast<int>(file), offset, buffer,
                              static_cast<double>(count), error, ErrorNameSize);
        return *result < 0 ? WebFileErrorCode(error) : 0;
    }
    // The handles have no file position of their own: each read and write names its offset.
    std::int32_t Transfer(const char *call, TFileHandle file, void *buffer, std::size_t count,
                          std::size_t *done)
    {
        double result = 0;
        *done = 0;
        if (const std::int32_t error =
                Call(call, file, static_cast<double>(Position), buffer, count, &result))
            return error;
        *done = static_cast<std::size_t>(result);
        Position += static_cast<std::int64_t>(*done);
        return 0;
    }

    std::int64_t Position = 0;
};

} // namespace

std::int32_t WebFileErrorCode(const std::string &name)
{
    for (const TErrorName &entry : ErrorNames)
        if (name == entry.Name)
            return entry.Code;
    return DeviceError;
}

TFileCalls &SystemFileCalls()
{
    static TWebFileCalls calls;
    return calls;
}
