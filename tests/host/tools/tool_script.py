"""Loads one of tools/' Python scripts, which have no .py ending, as a module, for the host
tests of their own logic."""

import importlib.machinery
import importlib.util
import os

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
