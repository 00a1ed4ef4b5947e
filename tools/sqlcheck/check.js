#!/usr/bin/env node
// Syntax check of T-SQL statements with node-sql-parser (database option "TransactSQL").
//
// Usage: node check.js [file]   (standard input when no file or "-" is given)
//
// The input holds one statement per record; a line holding only GO ends a record, as in a
// T-SQL script. Every statement that does not parse is printed with the parser's message.
// Exit code: 0 when every statement parses, 1 when one fails or there is none, 2 on a usage
// or read error.
'use strict';

const fs = require('fs');
const { Parser } = require('node-sql-parser');

const RECORD_END = /^\s*GO\s*$/i;
const parser = new Parser();

// The records of the input with the line number (from 1) on which each starts.
function recordsOf(text) {
  const records = [];
  let lines = [];
  let start = 1;
  text.split(/\r?\n/).forEach((line, index) => {
    if (RECORD_END.test(line)) {
      records.push({ sql: lines.join('\n'), line: start });
      lines = [];
      start = index + 2;
    } else {
      lines.push(line);
    }
  });
  records.push({ sql: lines.join('\n'), line: start });
  return records.filter((record) => !isBlank(record.sql));
}

// Nothing but blanks and comments: the gap after the last GO, not a statement.
function isBlank(sql) {
  return sql.replace(/\/\*[\s\S]*?\*\//g, '').replace(/--.*$/gm, '').trim() === '';
}

// The parser's complaint about one record, or null when it reads as exactly one statement.
function problemOf(record) {
  let ast;
  try {
    ast = parser.astify(record.sql, { database: 'TransactSQL' });
  } catch (error) {
    const at = error.location ? error.location.start.line + record.line - 1 : record.line;
    return { line: at, message: error.message };
  }
  const statements = Array.isArray(ast) ? ast : [ast];
  // When no statement rule matches, the grammar falls back to reading words as variable
  // assignments without "=", so that text it does not understand would pass unnoticed.
  const isFallback = (statement) =>
    statement && statement.stmt && statement.stmt.type === 'assign' && !statement.stmt.symbol;
  if (statements.some(isFallback)) {
    return { line: record.line, message: 'not read as a statement (the parser fell back to bare words)' };
  }
  if (statements.length !== 1) {
    return {
      line: record.line,
      message: `one statement expected, the parser read ${statements.length}; end each with a GO line`,
    };
  }
  return null;
}

function main(args) {
  if (args.length > 1) {
    process.stderr.write('usage: node check.js [file]\n');
    return 2;
  }
  const source = args.length === 0 || args[0] === '-' ? 0 : args[0];
  const name = source === 0 ? '<stdin>' : source;
  let text;
  try {
    text = fs.readFileSync(source, 'utf8');
  } catch (error) {
    process.stderr.write(`${name}: ${error.message}\n`);
    return 2;
  }

  const records = recordsOf(text);
  let failed = 0;
  for (const record of records) {
    const problem = problemOf(record);
    if (problem) {
      failed += 1;
      const statement = record.sql.trimEnd().replace(/^/gm, '    ');
      process.stdout.write(`${name}:${problem.line}: ${problem.message}\n${statement}\n\n`);
    }
  }
  if (records.length === 0) {
    process.stdout.write(`${name}: no statements found\n`);
    return 1;
  }
  process.stdout.write(`${name}: ${records.length} statements, ${failed} failed\n`);
  return failed === 0 ? 0 : 1;
}

process.exitCode = main(process.argv.slice(2));
