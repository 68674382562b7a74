/*
 * Rethrows the exception in flight to sort it by type; only a DbError carries a number, and any
 * other failure gets zero.
 */
#include "core/ErrorInfo.h"

#include "core/Database.h"

namespace qm {

ErrorInfo currentErrorInfo() {
    try {
        throw;
    } catch (const db::DbError& e) {
        return {e.what(), e.number()};
    } catch (const std::exception& e) {
        return {e.what(), 0};
    } catch (...) {
        return {"Unknown error", 0};
    }
}

}  // namespace qm
