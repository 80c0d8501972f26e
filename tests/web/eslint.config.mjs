// The linter's rules for the web page's JavaScript (src/web) and its browser tests
// (tests/web): ESLint's recommended rules, with the globals of where each file runs (the page
// and its worker in a browser, the tests in Node.js, with callbacks that they run in the
// page). tools/check-js.sh runs it from the top of the source tree.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  // const { unwanted, ...rest } = value: the way to leave a field out.
  { rules: { 'no-unused-vars': ['error', { ignoreRestSiblings: true }] } },
  {
    files: ['src/web/**/*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser, ...globals.worker } },
  },
  {
    files: ['tests/web/**/*.{js,mjs}'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];
