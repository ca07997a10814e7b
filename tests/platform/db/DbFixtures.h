#pragma once
// Small tables built in code for the dataset tests.
#include <memory>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TDateField.h"
#include "platform/db/TFloatField.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/FormatSettingsGuard.h"

namespace dbtest {

// A form's worth of components: a dataset with three declared fields, owned by one owner.
struct RateTable {
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TClientDataSet* ds = new TClientDataSet(owner.get());
    TStringField* code = new TStringField(owner.get(), 3);
    TStringField* name = new TStringField(owner.get(), 40);
    TFloatField* rate = new TFloatField(owner.get());
    TDateField* day = new TDateField(owner.get());

    RateTable() {
        ds->SetName("cdsMoedas");
        code->SetFieldName("CDTIPORECE");
        name->SetFieldName("NMTIPORECE");
        rate->SetFieldName("VRCOTACAO");
        day->SetFieldName("DTCOTACAO");
        for (TField* f : std::vector<TField*>{code, name, rate, day}) f->SetDataSet(ds);
    }

    // Posts one record per code, each inserted before the current one.
    void InsertCodes(const std::vector<const char*>& codes) {
        for (const char* c : codes) {
            ds->Insert();
            code->SetAsString(c);
            ds->Post();
        }
    }

    std::vector<AnsiString> Walk() {
        std::vector<AnsiString> seen;
        for (ds->First(); !ds->Eof(); ds->Next()) seen.push_back(code->AsString());
        return seen;
    }
};

// Fixed number and date settings for the duration of a test.
struct PtBrSettings {
    FormatSettingsGuard saved;
    PtBrSettings() {
        DecimalSeparator = ',';
        DateSeparator = '/';
        ShortDateFormat = "dd/mm/yyyy";
    }
};

}  // namespace dbtest
