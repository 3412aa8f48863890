#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "report/FileSystem.h"

namespace varitim::testing {

// The operating system's file calls, each recorded by name ("create", "open",
// "write", "sync", "close", "size", "reserve", "resize", "copy access",
// "replace", "sync folder", "remove") and done for real unless the test has
// told that step to fail.
class ScriptedFileSystem : public FileSystem {
public:
    std::vector<std::string> steps;          // every call, in order
    std::map<std::string, std::errc> fails;  // steps that fail, and how
    std::filesystem::path failOnlyIn;        // set: creating and opening fail only in this folder

    std::optional<Handle> CreateExclusive(const std::filesystem::path& path, std::error_code& ec) override {
        if (Fails("create", ec, path)) return std::nullopt;
        return m_real.CreateExclusive(path, ec);
    }
    std::optional<Handle> OpenExisting(const std::filesystem::path& path, std::error_code& ec) override {
        if (Fails("open", ec, path)) return std::nullopt;
        return m_real.OpenExisting(path, ec);
    }
    bool Write(Handle file, std::string_view bytes, std::error_code& ec) override {
        return !Fails("write", ec) && m_real.Write(file, bytes, ec);
    }
    bool Sync(Handle file, std::error_code& ec) override { return !Fails("sync", ec) && m_real.Sync(file, ec); }
    bool Close(Handle file, std::error_code& ec) override {
        const bool closed = m_real.Close(file, ec);  // a failed close has closed it all the same
        return !Fails("close", ec) && closed;
    }
    std::optional<std::uint64_t> Size(Handle file, std::error_code& ec) override {
        if (Fails("size", ec)) return std::nullopt;
        return m_real.Size(file, ec);
    }
    bool Reserve(Handle file, std::uint64_t size, std::error_code& ec) override {
        return !Fails("reserve", ec) && m_real.Reserve(file, size, ec);
    }
    bool Resize(Handle file, std::uint64_t size, std::error_code& ec) override {
        return !Fails("resize", ec) && m_real.Resize(file, size, ec);
    }
    bool CopyAccess(const std::filesystem::path& from, Handle to, std::error_code& ec) override {
        return !Fails("copy access", ec) && m_real.CopyAccess(from, to, ec);
    }
    bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) override {
        return !Fails("replace", ec) && m_real.Replace(from, to, ec);
    }
    bool SyncFolder(const std::filesystem::path& folder, std::error_code& ec) override {
        return !Fails("sync folder", ec) && m_real.SyncFolder(folder, ec);
    }
    bool Remove(const std::filesystem::path& path, std::error_code& ec) override {
        return !Fails("remove", ec) && m_real.Remove(path, ec);
    }

private:
    bool Fails(const std::string& step, std::error_code& ec, const std::filesystem::path& path = {}) {
        steps.push_back(step);
        const auto failure = fails.find(step);
        if (failure == fails.end()) return false;
        if (!failOnlyIn.empty() && !path.empty() && path.parent_path() != failOnlyIn) return false;
        ec = std::make_error_code(failure->second);
        return true;
    }
    FileSystem& m_real = NativeFileSystem();
};

}  // namespace varitim::testing
