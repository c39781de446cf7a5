#!/usr/bin/env python3
"""The layering check on small source trees, each with the fault it must find."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_layering import Layering  # noqa: E402


class Tree:
    """A source tree in a temporary folder and its manifest."""

    def __init__(self, order, files, libraries):
        self.dir = tempfile.TemporaryDirectory()
        src = Path(self.dir.name) / "src"
        for path, text in files.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text(text)
        self.manifest = {
            "src": str(src),
            "order": order,
            "libraries": [
                {"name": name, "folder": folder, "sources": [str(src / s) for s in sources],
                 "deps": deps, "private_deps": []}
                for name, folder, sources, deps in libraries
            ],
        }

    def faults(self):
        return Layering(self.manifest).faults()


def community_tree(social_includes, social_deps):
    return Tree(
        ["platform", "account", "community/social", "content", "community"],
        {
            "platform/base.h": "",
            "platform/base.cpp": '#include "platform/base.h"\n',
            "account/user.h": '#include "platform/base.h"\n',
            "account/user.cpp": '#include "account/user.h"\n',
            "community/social/friends.cpp": "".join(f'#include "{h}"\n' for h in social_includes),
            "community/home/home.cpp": '#include "account/user.h"\n',
            "community/page.cpp": '#include "community/home/home.h"\n#include "community/social/friends.h"\n',
            "community/home/home.h": "",
            "community/social/friends.h": "",
        },
        [
            ("platform", "platform", ["platform/base.cpp"], []),
            ("account", "account", ["account/user.cpp"], ["platform"]),
            ("community_social", "community/social", ["community/social/friends.cpp"], social_deps),
            ("community_home", "community/home", ["community/home/home.cpp"], ["account"]),
            ("community", "community", ["community/page.cpp"], ["community_home", "community_social"]),
        ],
    )


class LayeringCheckTest(unittest.TestCase):
    def test_a_tree_that_follows_the_order_passes(self):
        self.assertEqual(community_tree(["account/user.h"], ["account"]).faults(), [])

    def test_a_wrong_way_include_fails_naming_both_libraries(self):
        faults = community_tree(["account/user.h", "community/home/home.h"], ["account"]).faults()
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("src/community/social/friends.cpp (community_social)", faults[0])
        self.assertIn('"community/home/home.h" of community_home', faults[0])

    def test_an_include_through_a_public_link_of_a_link_passes(self):
        self.assertEqual(community_tree(["platform/base.h"], ["account"]).faults(), [])

    def test_a_link_up_the_order_fails_even_when_the_include_is_allowed(self):
        # community/home sits with community, which comes after community/social.
        faults = community_tree(["community/home/home.h"], ["account", "community_home"]).faults()
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("community_social (community/social) links community_home (community)", faults[0])

    def test_a_header_without_a_source_belongs_to_the_first_library_of_its_folder(self):
        tree = Tree(
            ["state"],
            {
                "state/container.cpp": "",
                "state/provider.h": "",
                "state/watcher.cpp": '#include "state/provider.h"\n',
            },
            [
                ("state", "state", ["state/container.cpp"], []),
                ("state_widgets", "state", ["state/watcher.cpp"], []),
            ],
        )
        faults = tree.faults()
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("(state_widgets) includes \"state/provider.h\" of state", faults[0])


if __name__ == "__main__":
    unittest.main()
