// The archive the build made, with some entries lost or replaced: for loads that fail part way.
// While an ArchiveVariant lives, g_proxy and g_includeProxy read a copy of the archive in a folder
// of its own, where each lost entry cannot be found (its name is spoilt in place) and each replaced
// one holds the given text; then the demo's own proxy is back, in the run folder.
#pragma once

#include "System/Globals.h"

#include "DX10Wrapper/Proxy.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

class ArchiveVariant
{
public:
    using Entry = std::pair<std::string, std::string>; // name, content

    explicit ArchiveVariant(const std::vector<std::string>& lost, const std::vector<Entry>& replaced = {})
    {
        std::ifstream in(std::string(SALTMARSH_RUN_DIR) + "/deepwell.ffs", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& name : lost)
            Spoil(bytes, name);
        for (const Entry& entry : replaced)
            Spoil(bytes, entry.first);

        char pattern[] = "/tmp/archive-variant-XXXXXX";
        folder = mkdtemp(pattern);
        const std::string archive = folder + "/deepwell.ffs";
        std::ofstream(archive, std::ios::binary) << bytes;
        Add(archive, replaced);

        std::filesystem::current_path(folder);
        previous = g_proxy;
        proxy = new DX10Wrapper::Proxy(g_device);
        g_proxy = g_includeProxy = proxy;
    }

    ~ArchiveVariant()
    {
        delete proxy;
        g_proxy = g_includeProxy = previous;
        std::filesystem::current_path(SALTMARSH_RUN_DIR);
        std::filesystem::remove_all(folder);
    }

    ArchiveVariant(const ArchiveVariant&) = delete;
    ArchiveVariant& operator=(const ArchiveVariant&) = delete;

    DX10Wrapper::Proxy* proxy = nullptr;

private:
    // The name stands in the entry's local header and in the central directory: both lose their
    // last letter.
    static void Spoil(std::string& bytes, const std::string& name)
    {
        int found = 0;
        for (std::size_t at = bytes.find(name); at != std::string::npos;
             at = bytes.find(name, at + 1), ++found)
            bytes[at + name.size() - 1] = '~';
        EXPECT_GE(found, 2) << name << " is not in the archive";
    }

    // Later entries of a name are never found while the first is there: hence the spoiling.
    static void Add(const std::string& archive, const std::vector<Entry>& entries)
    {
        if (entries.empty())
            return;
        zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_ADDINZIP);
        for (const Entry& entry : entries)
        {
            zip_fileinfo info{};
            zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION);
            zipWriteInFileInZip(zip, entry.second.data(), unsigned(entry.second.size()));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
    }

    std::string folder;
    DX10Wrapper::Proxy* previous = nullptr;
};
