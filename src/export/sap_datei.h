#pragma once
// The SAP import file of one run. Every record line is encoded, given its
// CR LF and handed to the system in one write; a write that fails part way
// is cut back, so the file never holds half a line.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelsap {

class SapDatei {
public:
    SapDatei() = default;
    ~SapDatei();
    SapDatei(const SapDatei&) = delete;
    SapDatei& operator=(const SapDatei&) = delete;

    // Creates the file, or empties it when it exists. Throws RuntimeError
    // (75, path/file access error) when it cannot be opened.
    void oeffnen(const std::string& pfad);
    bool istOffen() const { return fd_ >= 0; }
    const std::string& pfad() const { return pfad_; }

    // Writes one record line (UTF-8, without line end) in Windows-1252 with
    // CR LF. Throws RuntimeError (57, device I/O error) when it fails; the
    // file then ends with the last complete line.
    void zeileSchreiben(std::string_view zeileUtf8);

    // Flushes to disk and closes; closing a closed file does nothing.
    void schliessen();

    std::int64_t zeilen() const { return zeilen_; }

private:
    int fd_ = -1;
    std::string pfad_;
    std::int64_t laenge_ = 0;
    std::int64_t zeilen_ = 0;
};

} // namespace zelsap
