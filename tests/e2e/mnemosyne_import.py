"""Imports a tab-separated file into a new Mnemosyne collection, headless, and prints what it
made: a line for each error Mnemosyne shows, then "facts N cards M", then each fact's word,
pronunciation, meaning and notes, separated by tabs. Ends with status 77 where Mnemosyne is not
installed.

Usage: python3 mnemosyne_import.py FILE
"""
import shutil
import sys
import tempfile
import warnings

try:
    from mnemosyne.script import Mnemosyne
except ImportError:
    sys.exit(77)

warnings.simplefilter("ignore")
data = tempfile.mkdtemp()
try:
    mnemosyne = Mnemosyne(data)
    mnemosyne.main_widget().show_error = lambda message: print("error:", message)
    tsv = next(f for f in mnemosyne.component_manager.all("file_format")
               if f.__class__.__name__ == "Tsv")
    tsv.do_import(sys.argv[1])
    database = mnemosyne.database()
    database.save()
    print("facts", database.fact_count(), "cards", database.card_count())
    facts = [database.fact(row[0], is_id_internal=True)
             for row in database.con.execute("select _id from facts order by _id")]
    for fact in facts:
        print("\t".join(fact.data.get(key, "") for key in ("f", "p_1", "m_1", "n")))
    mnemosyne.finalise()
finally:
    shutil.rmtree(data, ignore_errors=True)
