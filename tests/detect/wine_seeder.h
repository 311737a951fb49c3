// Writes an integration case onto the Wine machine the test runs in, through
// the same Win32 calls a person would use, and takes it away again.
//
// The registry side goes to a scratch key of this process that stands in
// for HKEY_LOCAL_MACHINE (RegOverridePredefKey), so the program's own
// RegOpenKeyExA(HKEY_LOCAL_MACHINE, ...) reads the case and nothing of the
// prefix. Files go to the real INF folder of the Windows directory, since
// that is where the program looks; the folder must hold none of the
// product's files beforehand (tests that write there share a resource
// lock).
#pragma once

#include <windows.h>

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/detect/integration_cases.h"
#include "tests/support/product_rows.h"

namespace itest
{

class Win32Seeder : public Seeder
{
public:
    Win32Seeder()
    {
        char name[64];
        std::snprintf(name, sizeof(name), "Software\\KR420DetectTest\\%lu", GetCurrentProcessId());
        scratchPath_ = name;
        SHDeleteKeyA(HKEY_CURRENT_USER, name);
        DWORD disposition;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &scratch_, &disposition));
        EXPECT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch_));
        char windows[MAX_PATH];
        UINT cch = GetWindowsDirectoryA(windows, sizeof(windows));
        EXPECT_TRUE(cch > 0 && cch < sizeof(windows));
        windows_ = windows;
    }

    ~Win32Seeder() override
    {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(scratch_);
        SHDeleteKeyA(HKEY_CURRENT_USER, scratchPath_.c_str());
        for (auto it = files_.rbegin(); it != files_.rend(); ++it)
            EXPECT_TRUE(DeleteFileA(it->c_str())) << *it;
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
            EXPECT_TRUE(RemoveDirectoryA(it->c_str())) << *it;
    }

    void SetValue(const RegValue& v) override
    {
        HKEY hKey;
        DWORD disposition;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(scratch_, v.key.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &hKey, &disposition))
            << v.key;
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, v.name.c_str(), 0, v.type,
                                                reinterpret_cast<const BYTE*>(v.bytes.data()),
                                                static_cast<DWORD>(v.bytes.size())))
            << v.key << " " << v.name;
        RegCloseKey(hKey);
    }

    void AddFile(const FileSeed& f) override
    {
        const std::string path = windows_ + f.path;
        // Folders below the Windows directory that are missing are made,
        // and removed again afterwards.
        for (size_t slash = path.find('\\', windows_.size() + 1); slash != std::string::npos;
             slash = path.find('\\', slash + 1)) {
            const std::string folder = path.substr(0, slash);
            if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
                ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
                folders_.push_back(folder);
            }
        }
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << path << " is there already";
        files_.push_back(path);
        DWORD written = 0;
        EXPECT_TRUE(
            WriteFile(h, f.bytes.data(), static_cast<DWORD>(f.bytes.size()), &written, nullptr));
        EXPECT_EQ(f.bytes.size(), written);
        CloseHandle(h);
    }

    std::string WindowsDir() override { return windows_; }

    // True when none of the files detection looks at is in the INF folder:
    // only then can a case's outcome be the case's alone.
    bool InfFolderIsClean() const
    {
        // The product's INF files as detection on 95/98/Me looks for them
        // (those of 2000/XP are among them), then the OEM copies, each below
        // the Windows directory.
        std::vector<std::string> names;
        for (const std::string& row : rows::kWin9xInfFiles)
            names.push_back(rows::UnderWindows(row));
        for (int n = 0; n <= 255; ++n)
            names.push_back("\\inf\\oem" + std::to_string(n) + ".inf");
        bool clean = true;
        for (const std::string& name : names) {
            const std::string path = windows_ + name;
            if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
                ADD_FAILURE() << path << " is there before the case";
                clean = false;
            }
        }
        return clean;
    }

private:
    std::string scratchPath_;
    HKEY scratch_ = nullptr;
    std::string windows_;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
};

} // namespace itest
