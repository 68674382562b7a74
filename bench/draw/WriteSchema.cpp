// Writes a generated schema into the schema database of a program folder,
// so that the program itself can be tried on it (drawn from its windows,
// watched under a virtual display) as it is in the benchmarks.
//
//   write_schema ROOT RECORDS [dense]     (the schema is named GEN<n> or DENSE<n>)

#include "DenseSchema.h"
#include "GeneratedSchema.h"

#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace qm;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: write_schema ROOT RECORDS [dense]\n");
        return 2;
    }
    const std::size_t records = static_cast<std::size_t>(std::atoi(argv[2]));
    const bool dense = argc > 3 && std::string(argv[3]) == "dense";
    const std::string schema = (dense ? "DENSE" : "GEN") + std::to_string(records);
    const db::Connection db = openSchemaDatabase(ProgramFolder(argv[1]));
    const auto shape =
        dense ? bench::writeDenseSchema(db, schema, records) : bench::writeGeneratedSchema(db, schema, records);
    std::printf("%s: %zu records, %zu sets, %zu indexes, %zu entry records\n", schema.c_str(), shape.records,
                shape.sets, shape.indexes, shape.entries);
    return 0;
}
