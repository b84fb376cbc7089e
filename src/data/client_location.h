#pragma once
// Where a client database lives, answered for the callers that must know
// something of it (a folder beside it, a key, whether it is there) so that
// none of them asks which engine holds it.
#include <string>

namespace zelsap {

class ClientLocation {
public:
    // A path of a file, or the address of a database on a server.
    explicit ClientLocation(std::string name);

    const std::string& name() const { return name_; }
    // The name as messages show it: a server address without its password.
    std::string shown() const;
    // The name as call parameter 0 carries it: a file's absolute path, an
    // address as it is.
    std::string parameterName() const;

    // A folder beside the client holds the work database (TEMP/) and the
    // transfer/ folder. A database on a server has none: the workstation's
    // own folder stands for it.
    bool hasFolderBeside() const { return !server_; }
    // Whether the client key opens it (an encrypted file). A server keeps
    // its own logins.
    bool usesClientKey() const { return !server_; }
    // Whether it can only be made where nothing is yet (a file); a database
    // on a server is made by its administrator and filled by us.
    bool madeAsNewFile() const { return !server_; }

    // Why there is no client to open at the name, in German and naming it
    // ("Datei nicht gefunden: …", "… ist ein Ordner, keine Datei"); empty
    // when there is a file (or a server address, which its server answers).
    std::string whyNotThere() const;
    // Whether anything is at the name of a file already (a link too);
    // false for a server address.
    bool occupied() const;

private:
    std::string name_;
    bool server_;
};

// Why `path` is no regular file, as whyNotThere says it; empty when it is
// one (through a link too).
std::string notARegularFile(const std::string& path);

} // namespace zelsap
