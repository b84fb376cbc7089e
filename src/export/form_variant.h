#pragma once
// What tells the two export forms apart. frmZELSAP selects objects by
// number and writes into the "transfer" folder beside the client database;
// frmBeSAP selects by account number ("Konto-Nr") from the account master,
// writes into the folder of setting 350 and lets the user choose it. All
// else is one form.
#include "component/form_port.h"

#include <string>

namespace zelsap {

struct FormVariant {
    ExportForm form;
    // The form part of error locations: "rdn<kuerzel>, in …", "dll<kuerzel>, in …".
    const char* abbreviation;
    // The label of the range fields (Label7), also named by their messages.
    const char* range;
    // The output file name the form starts with.
    const char* fileName;

    bool accounts() const { return form == ExportForm::frmBeSAP; }
    // The component part of error locations, and the program name handed to
    // the period dialogs and the object selection: "rdnZELSAP", "rdnBeSAP".
    std::string program() const { return std::string("rdn") + abbreviation; }
    // An error location of this form: "rdnZELSAP, in cmdOK_Click".
    std::string location(const char* procedure) const { return program() + ", in " + procedure; }
};

inline const FormVariant& formVariant(ExportForm form)
{
    static const FormVariant objects{ExportForm::frmZELSAP, "ZELSAP", "Objekt-Nr", "wsasap.txt"};
    static const FormVariant accounts{ExportForm::frmBeSAP, "BeSAP", "Konto-Nr", "Output.txt"};
    return form == ExportForm::frmBeSAP ? accounts : objects;
}

} // namespace zelsap
