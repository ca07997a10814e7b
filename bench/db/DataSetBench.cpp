// The data-access library's costs: packets of the 29-column payment-type table in and out, a
// filtered walk, and the currency-rate table built by inserting before the current record at two
// sizes, whose times should grow in proportion (10x the records, about 10x the time).
#include <benchmark/benchmark.h>

#include <memory>

#include "data/TRecordLayout.h"
#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"

namespace {

// A payment-type table of `count` records, one in ten a foreign currency.
std::unique_ptr<TClientDataSet> paymentTypes(int count) {
    auto ds = std::make_unique<TClientDataSet>(nullptr);
    TRecordLayout::RecebimentoLayout().DefineFields(*ds);
    ds->CreateDataSet();
    for (int i = 0; i < count; ++i) {
        ds->Append();
        ds->FieldByName("CDFILIAL").SetAsString("0001");
        ds->FieldByName("CDTIPORECE").SetAsString(std::to_string(i % 1000));
        ds->FieldByName("NMTIPORECE").SetAsString("TIPO DE RECEBIMENTO " + std::to_string(i));
        ds->FieldByName("VRTAXAADMI").SetAsFloat(i * 0.01);
        ds->FieldByName("IDTIPORECE").SetAsString(i % 10 == 0 ? "6" : "1");
        ds->FieldByName("CDINDICE").SetAsString("EUR");
        ds->FieldByName("DSBUTTON").SetAsString("BOTAO");
        ds->FieldByName("NRCOLORTEXT").SetAsFloat(16777215);
        ds->FieldByName("DSMESSAGEBUT").SetAsString("MENSAGEM DO BOTAO DE RECEBIMENTO");
        ds->FieldByName("DSIMPFISCAL").SetAsString("IMPRESSORA FISCAL");
        ds->Post();
    }
    return ds;
}

void BM_EncodePacket29(benchmark::State& state) {
    auto ds = paymentTypes(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        OleVariant packet = ds->Data();
        bytes = packet.AsBytes().size();
        benchmark::DoNotOptimize(packet);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodePacket29)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Decoding into the module's declared table, with its index on the code built as well.
void BM_DecodePacket29(benchmark::State& state) {
    const OleVariant packet = paymentTypes(static_cast<int>(state.range(0)))->Data();
    TComponent owner(nullptr);
    auto* cdsRecebimento = new TClientDataSet(&owner);
    cdsRecebimento->SetName("cdsRecebimento");
    DeclareRecebimentoFields(*cdsRecebimento, &owner);
    for (auto _ : state) {
        cdsRecebimento->SetData(packet);
        benchmark::DoNotOptimize(cdsRecebimento->RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodePacket29)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FilteredWalk(benchmark::State& state) {
    auto ds = paymentTypes(static_cast<int>(state.range(0)));
    ds->IndexDefs().Add("idx", "CDTIPORECE");
    ds->SetIndexName("idx");
    ds->SetFilter("IDTIPORECE = '6'");
    ds->SetFiltered(true);
    TField& code = ds->FieldByName("CDTIPORECE");
    for (auto _ : state) {
        std::size_t seen = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) seen += code.AsString().size();
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FilteredWalk)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The list build's way of filling the currency-rate table: each record in front of the last.
void BM_InsertBeforeCurrent6(benchmark::State& state) {
    const TDateTime now = Now();
    for (auto _ : state) {
        TClientDataSet ds(nullptr);
        TRecordLayout::MoedasLayout().DefineFields(ds);
        ds.CreateDataSet();
        TField& code = ds.FieldByName("CDTIPORECE");
        TField& name = ds.FieldByName("NMTIPORECE");
        TField& index = ds.FieldByName("CDINDICE");
        TField& rate = ds.FieldByName("VRCOTACAO");
        TField& day = ds.FieldByName("DTCOTACAO");
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            ds.Insert();
            code.SetAsString("009");
            name.SetAsString("EURO");
            index.SetAsString("EUR");
            rate.SetAsFloat(0);
            day.SetAsDateTime(now);
            ds.Post();
        }
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertBeforeCurrent6)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
