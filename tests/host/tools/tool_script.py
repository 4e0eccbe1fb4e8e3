"""Loads one of tools/' Python scripts, which have no .py ending, as a module, for the host
tests of their own logic."""

import importlib.machinery
import importlib.util
import os
import shutil
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools")
# What the scripts that read the archive are given, and their exit code for "not here".
KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"
SKIP = 77


def load(name):
    """tools/NAME, loaded anew as a module."""
    loader = importlib.machinery.SourceFileLoader(name.replace("-", "_"),
                                                  os.path.join(TOOLS, name))
    spec = importlib.util.spec_from_loader(loader.name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


class ScriptCase(unittest.TestCase):
    """A test of tools/SCRIPT's logic: the script loaded anew for each test as `self.script`, and
    a temporary folder of its own, `self.folder`, removed afterwards."""

    SCRIPT = None

    def setUp(self):
        self.script = load(self.SCRIPT)
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as handle:
            handle.write(text)
        return path
