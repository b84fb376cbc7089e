#pragma once
// The objects and units of one export run: the query of the objects its
// selection names, the loop over them and their units, which prints each
// unit's block and writes its records, and how the loop begins and ends —
// after the last object, at a cancel, at a failed write or at an
// object-status question answered "Ja". ExportRun drives it.
#include "export/run_header.h"
#include "export/run_ports.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace zelsap {

class Date;
class PageFrame;
class Procedure;
class ProtocolContent;
class RunRecords;
class RunReporter;
class SapFile;
struct FormVariant;
struct RunOptions;
enum class Control;

class ObjectLoop {
public:
    // Prints through the ports' printer onto a page frame of its own, whose
    // header reads `records` and `options`; the content reads and counts in
    // `records`. Reports through `reporter`.
    ObjectLoop(const RunPorts& ports, RunReporter& reporter, RunRecords& records, const RunOptions& options,
               SapFile& sapFile);
    ~ObjectLoop();
    ObjectLoop(const ObjectLoop&) = delete;
    ObjectLoop& operator=(const ObjectLoop&) = delete;

    // Forgets how the last run ended.
    void beginRun();
    // Queries the objects of the selection; false, with the message shown,
    // when there are none (or the user cancelled meanwhile).
    bool QueryObjects();
    // Every object and unit of the selection, from VerarbeitungStart to
    // the end of the protocol.
    void process();
    // A confirmed cancel: the unit under way is finished, then the loop stops.
    void cancel();
    // What a failed write does: ends the loop as a cancel, without the question.
    void WriteErrorCancel();
    // The field an object-status question answered "Ja" asked about: the
    // run was stopped by it.
    std::optional<Control> questionField() const { return questionField_; }

private:
    std::string objectCondition();
    std::string accountsUnitsCondition() const;
    bool objectStatusQuestion(const std::string& objStatus, const std::string& input, Date inputDate,
                           const std::string& hint, Control focus);
    // After the last object of a run that was not stopped.
    void finishObjects();
    // Sets the period of the current object; false when an object-status
    // question stopped the run.
    bool objectPeriod(Procedure& p, Date objStatus);
    void objectLoop();
    void ObjVerarbeitung();
    void BeVerarbeitung();
    void VerarbeitungStart();
    void VerarbeitungEnde();
    void DruckEnde();
    // The last lines of the protocol of a run the user stopped.
    void NoteCancelled();
    // What a confirmed cancel does, once the unit under way is done.
    void completeCancel();

    const RunPorts& u_;
    RunReporter& reporter_;
    RunRecords& r_;
    const RunOptions& o_;
    SapFile& sapFile_;
    const FormVariant& variant_;
    RunHeader header_;
    std::unique_ptr<PageFrame> frame_;
    std::unique_ptr<ProtocolContent> content_;

    // frmBeSAP: the units the accounts of the run name, by object; an
    // object not listed is taken with every unit.
    std::map<std::int32_t, std::set<std::int32_t>> accountsUnits_;
    std::optional<Control> questionField_;
    // A cancel is confirmed and waits for the unit under way to end.
    bool cancelOpen_ = false;
};

} // namespace zelsap
