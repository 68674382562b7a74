// The tree-node key.

#include "browse/model/TreeNodeKey.h"

#include <gtest/gtest.h>

using namespace qm::browse;

namespace {

// makeTreeNodeKey joins the schema and the node's text with "**", and schemaOfTreeNodeKey reads
// back everything before the first "**".
TEST(TreeNodeKeyTest, SchemaIsTheTextBeforeTheFirstSeparator) {
    EXPECT_EQ(makeTreeNodeKey("EMPSCHM", "0123456789ABCDEF0123456789ABCDEF"),
              "EMPSCHM**0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(schemaOfTreeNodeKey("EMPSCHM**0123"), "EMPSCHM");
    // A lone star stays part of the schema, and any later "**" stays in the rest.
    EXPECT_EQ(schemaOfTreeNodeKey("A*B**C**D"), "A*B");
    // A key that starts with "**" gives an empty schema, and so does a key with no "**" at all.
    EXPECT_EQ(schemaOfTreeNodeKey("**ABC"), "");
    EXPECT_EQ(schemaOfTreeNodeKey("NOSEPARATOR"), "");
}

}  // namespace
