/*
 * Answers what callers need to know about where a client lives. The constructor decides once
 * whether the name is a server address, and each file-only answer is cut short for a server.
 */
#include "data/client_location.h"

#include "data/address_redaction.h"
#include "data/database.h"

#include <sys/stat.h>

#include <filesystem>

namespace zelsap {

ClientLocation::ClientLocation(std::string name) : name_(std::move(name)), server_(isServerAddress(name_)) {}

// A server address may carry a password, so messages get it redacted.
std::string ClientLocation::shown() const { return server_ ? redactedAddress(name_) : name_; }

std::string ClientLocation::parameterName() const
{
    // A relative path is resolved against the current directory and normalised: "./a/../k.db" run
    // from /srv gives /srv/k.db.
    return server_ ? name_ : std::filesystem::absolute(name_).lexically_normal().string();
}

std::string ClientLocation::whyNotThere() const { return server_ ? std::string() : notARegularFile(name_); }

bool ClientLocation::occupied() const
{
    struct stat st {};
    // lstat, so a dangling link also counts as occupied.
    return !server_ && ::lstat(name_.c_str(), &st) == 0;
}

std::string notARegularFile(const std::string& path)
{
    struct stat st {};
    // stat follows links, so lstat is needed to tell a dangling link from a missing path.
    if (::stat(path.c_str(), &st) != 0) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return path + " ist ein symbolischer Link, der ins Leere zeigt, keine Datei";
        return "Datei nicht gefunden: " + path;
    }
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return path + " ist ein Ordner, keine Datei";
    if (S_ISFIFO(st.st_mode))
        return path + " ist eine benannte Pipe (FIFO), keine Datei";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return path + " ist ein Gerät, keine Datei";
    if (S_ISSOCK(st.st_mode))
        return path + " ist ein Socket, keine Datei";
    return path + " ist keine gewöhnliche Datei";
}

} // namespace zelsap
